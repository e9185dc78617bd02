#pragma once

#include "model/records.h"
#include "model/sheetlayout.h"

#include <vector>

// What the document tells whoever keeps its history: a change has been made. What changed is
// found by comparison with the document as the last step left it, since a document is small.
class DocumentRecorder
{
public:
    virtual ~DocumentRecorder() = default;
    virtual void documentChanged() = 0;
};

// The document: its elements (a deleted one keeps its slot, so that the indices of the others
// hold), the pictures its picture elements name by number, and its paper.
//
// Every change of what the file holds goes through a mutator, which reports itself to the
// attached recorder (the open file's history) and does nothing, and reports nothing, when the
// value is already so. Which element is selected, and the sizes drawing measures for list
// fields and the page, are no change of the file: their mutators report nothing.
class Document
{
public:
    const std::vector<RPaperData>& elements() const { return m_elements; }
    size_t size() const { return m_elements.size(); }
    // A deleted element outside the list.
    const RPaperData& element(size_t i) const;
    const std::vector<PictureRef>& pictures() const { return m_pictures; }
    const RPaperSize& paperSize() const { return m_paperSize; }
    const RPaperSettingTexts& paperSetting() const { return m_paperSetting; }
    const sheet::SheetSetup& sheetSetup() const { return m_sheet; }

    void setElement(size_t i, const RPaperData& element);
    // Changes a copy of element i and sets it: doc.change(i, [](RPaperData& e) { e.X1 += 4; }).
    template <class F> void change(size_t i, F&& f)
    {
        if (i >= m_elements.size())
            return;
        RPaperData e = m_elements[i];
        f(e);
        setElement(i, e);
    }
    // Appends an element; returns its index.
    size_t addElement(const RPaperData& element);
    // Elements beyond n go, new ones are deleted slots.
    void resize(size_t n);
    void setElements(std::vector<RPaperData> elements);

    void setPictures(std::vector<PictureRef> pictures);
    // Appends a picture; returns its number.
    int addPicture(const PictureRef& picture);

    void setPaperSize(const RPaperSize& size);
    void setPaperSetting(const RPaperSettingTexts& setting);
    void setSheetSetup(const sheet::SheetSetup& setup);

    // Not changes of the file.
    void setSelected(size_t i, bool selected);
    void selectNone();
    // A list field's box as drawing measures it from the roster's values.
    void setMeasuredBox(size_t i, int w, int h);
    // The page's size in screen pixels, from the paper's millimetres.
    void setPagePixels(const QString& width, const QString& height);

    void attach(DocumentRecorder* recorder) { m_recorder = recorder; }
    DocumentRecorder* recorder() const { return m_recorder; }

    Document() = default;
    // A copy or a moved document is a value: it takes no recorder with it.
    Document(const Document& other);
    Document(Document&& other) noexcept;

private:
    // Only the file service puts a whole document in place of the open one (a file read, undo),
    // keeping the open one's recorder.
    friend class TFormData;
    friend void TakeTvdContent(struct TvdContent&& content, struct Model& model);
    Document& operator=(const Document& other);
    Document& operator=(Document&& other) noexcept;
    void changed();

    std::vector<RPaperData> m_elements;
    std::vector<PictureRef> m_pictures;
    RPaperSize m_paperSize;
    RPaperSettingTexts m_paperSetting;
    sheet::SheetSetup m_sheet;
    DocumentRecorder* m_recorder = nullptr;
};
