#pragma once

#include <QImage>
#include <QSize>
#include <limits>
#include <list>
#include <map>
#include <tuple>

// Decoded pictures, shared by every window and bounded by bytes: the least recently drawn are
// dropped first, so memory stays the same whether a file holds ten pictures or ten thousand.
// A picture is decoded again from its bytes when it is drawn after being dropped. Everything
// runs on the user-interface thread, so there is no lock.
class PictureCache
{
public:
    static constexpr qint64 DefaultBudgetBytes = qint64(128) * 1024 * 1024;

    static PictureCache& instance();

    // The image kept for that picture at that size, or a null image.
    QImage find(quint64 picture, QSize size);
    // Keeps image as the picture's copy at image.size(); an image larger than the whole budget
    // is not kept.
    void insert(quint64 picture, const QImage& image);
    // Drops every copy of a picture that no longer exists.
    void forget(quint64 picture);

    qint64 bytes() const { return m_bytes; }
    qint64 budget() const { return m_budget; }
    void setBudget(qint64 bytes);
    void clear();

private:
    using Key = std::tuple<quint64, int, int>;
    struct Entry
    {
        Key key;
        QImage image;
    };
    void evictDownTo(qint64 bytes);
    void erase(std::map<Key, std::list<Entry>::iterator>::iterator at);

    std::list<Entry> m_recent; // most recently used first
    std::map<Key, std::list<Entry>::iterator> m_index;
    qint64 m_bytes = 0;
    qint64 m_budget = DefaultBudgetBytes;
};
