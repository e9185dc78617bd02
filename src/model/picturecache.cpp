/*
 * Holds decoded images in a list ordered by use, with a map from picture and size to the place in
 * that list. A find moves its entry to the front, and an insert drops entries from the back until
 * the new image fits the budget. The byte total has to follow each entry added or removed, since
 * eviction goes by it alone.
 */
#include "model/picturecache.h"

PictureCache& PictureCache::instance()
{
    // Never destroyed: a picture still held by a static at exit may forget itself after main.
    static PictureCache* cache = new PictureCache;
    return *cache;
}

QImage PictureCache::find(quint64 picture, QSize size)
{
    const auto at = m_index.find(Key(picture, size.width(), size.height()));
    if (at == m_index.end())
        return QImage();
    // Relinks the node without copying it, so the iterator held in m_index stays valid.
    m_recent.splice(m_recent.begin(), m_recent, at->second);
    return at->second->image;
}

void PictureCache::insert(quint64 picture, const QImage& image)
{
    if (image.isNull())
        return;
    const Key key(picture, image.width(), image.height());
    // The old copy goes first, or its bytes would be counted twice.
    if (const auto at = m_index.find(key); at != m_index.end())
        erase(at);
    const qint64 size = image.sizeInBytes();
    if (size > m_budget)
        return;
    evictDownTo(m_budget - size);
    m_recent.push_front(Entry{key, image});
    m_index.emplace(key, m_recent.begin());
    m_bytes += size;
}

void PictureCache::forget(quint64 picture)
{
    // Keys sort by picture before size, so the smallest possible size leads to the picture's first
    // entry.
    auto at = m_index.lower_bound(
        Key(picture, std::numeric_limits<int>::min(), std::numeric_limits<int>::min()));
    while (at != m_index.end() && std::get<0>(at->first) == picture) {
        const auto next = std::next(at);
        erase(at);
        at = next;
    }
}

void PictureCache::setBudget(qint64 bytes)
{
    m_budget = std::max<qint64>(bytes, 0);
    evictDownTo(m_budget);
}

void PictureCache::clear()
{
    m_index.clear();
    m_recent.clear();
    m_bytes = 0;
}

void PictureCache::evictDownTo(qint64 bytes)
{
    while (m_bytes > bytes && !m_recent.empty())
        erase(m_index.find(m_recent.back().key));
}

void PictureCache::erase(std::map<Key, std::list<Entry>::iterator>::iterator at)
{
    // The size is read through the list node, so this comes before the node is erased.
    m_bytes -= at->second->image.sizeInBytes();
    m_recent.erase(at->second);
    m_index.erase(at);
}
