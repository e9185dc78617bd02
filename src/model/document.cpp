/*
 * Holds the document's state and tells an attached recorder when what the file stores has changed.
 * The storing mutators write first and call changed() last, so the recorder sees the document in
 * its new state; setters given an equal value return before that. Selection, measured boxes and
 * page pixels are written without a report. Copying, moving and assigning leave the recorder
 * pointers of both documents as they are.
 */
#include "model/document.h"

bool operator==(const RPaperSize& a, const RPaperSize& b)
{
    return a.WidthP == b.WidthP && a.HeightP == b.HeightP && a.WidthMM == b.WidthMM &&
           a.HeightMM == b.HeightMM && a.WidthSrc == b.WidthSrc && a.HeightSrc == b.HeightSrc;
}

namespace {
// Returned by reference for an index outside the list, so it has to outlive any caller.
const RPaperData NoElement;
} // namespace

// The recorder is left out on purpose: changes to a copy must not enter the open document's
// history. A new data member has to be added to all four copy and move functions.
Document::Document(const Document& other)
    : m_elements(other.m_elements), m_pictures(other.m_pictures), m_paperSize(other.m_paperSize),
      m_paperSetting(other.m_paperSetting), m_sheet(other.m_sheet)
{
}

Document::Document(Document&& other) noexcept
    : m_elements(std::move(other.m_elements)), m_pictures(std::move(other.m_pictures)),
      m_paperSize(other.m_paperSize), m_paperSetting(std::move(other.m_paperSetting)),
      m_sheet(std::move(other.m_sheet))
{
}

// Keeps this document's own recorder and does not call changed(); whoever assigns a whole document
// deals with the history.
Document& Document::operator=(const Document& other)
{
    m_elements = other.m_elements;
    m_pictures = other.m_pictures;
    m_paperSize = other.m_paperSize;
    m_paperSetting = other.m_paperSetting;
    m_sheet = other.m_sheet;
    return *this;
}

Document& Document::operator=(Document&& other) noexcept
{
    m_elements = std::move(other.m_elements);
    m_pictures = std::move(other.m_pictures);
    m_paperSize = other.m_paperSize;
    m_paperSetting = std::move(other.m_paperSetting);
    m_sheet = std::move(other.m_sheet);
    return *this;
}

const RPaperData& Document::element(size_t i) const
{
    return i < m_elements.size() ? m_elements[i] : NoElement;
}

void Document::changed()
{
    if (m_recorder)
        m_recorder->documentChanged();
}

void Document::setElement(size_t i, const RPaperData& element)
{
    if (i >= m_elements.size())
        return;
    RPaperData& e = m_elements[i];
    RPaperData withSelect = element;
    // The selection is evened out before comparing, so a difference in Select alone is stored
    // without a report.
    withSelect.Select = e.Select;
    if (withSelect == e) {
        e.Select = element.Select;
        return;
    }
    e = element;
    changed();
}

// Appending can move the elements in memory, so references from element() or elements() must not
// be kept across it.
size_t Document::addElement(const RPaperData& element)
{
    m_elements.push_back(element);
    changed();
    return m_elements.size() - 1;
}

void Document::resize(size_t n)
{
    if (n == m_elements.size())
        return;
    m_elements.resize(n);
    changed();
}

void Document::setElements(std::vector<RPaperData> elements)
{
    if (elements == m_elements)
        return;
    m_elements = std::move(elements);
    changed();
}

void Document::setPictures(std::vector<PictureRef> pictures)
{
    if (pictures == m_pictures)
        return;
    m_pictures = std::move(pictures);
    changed();
}

int Document::addPicture(const PictureRef& picture)
{
    m_pictures.push_back(picture);
    changed();
    return int(m_pictures.size()) - 1;
}

void Document::setPaperSize(const RPaperSize& size)
{
    if (size == m_paperSize)
        return;
    m_paperSize = size;
    changed();
}

void Document::setPaperSetting(const RPaperSettingTexts& setting)
{
    if (setting == m_paperSetting)
        return;
    m_paperSetting = setting;
    changed();
}

void Document::setSheetSetup(const sheet::SheetSetup& setup)
{
    if (setup == m_sheet)
        return;
    m_sheet = setup;
    changed();
}

void Document::setSelected(size_t i, bool selected)
{
    if (i < m_elements.size())
        m_elements[i].Select = selected ? 1 : 0;
}

void Document::selectNone()
{
    for (RPaperData& e : m_elements)
        e.Select = 0;
}

void Document::setMeasuredBox(size_t i, int w, int h)
{
    if (i >= m_elements.size())
        return;
    RPaperData& e = m_elements[i];
    e.W = w;
    e.H = h;
    e.X2 = e.X1 + w;
    e.Y2 = e.Y1 + h;
}

// Writes into the paper setting, which setPaperSetting reports as a change; these two texts bypass
// that.
void Document::setPagePixels(const QString& width, const QString& height)
{
    m_paperSetting.MemoWidthP = width;
    m_paperSetting.MemoHeightP = height;
}
