#pragma once

#include "model/records.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

// A rectangle of roster cells in table coordinates (column, row, and how many of each).
struct CellRect
{
    int col = 0;
    int row = 0;
    int cols = 0;
    int rows = 0;
};

class Roster;

// What the roster tells whoever keeps its history. Every mutator names the cells and row
// heights it is about to change before it writes them, and reports the change after; the
// title, fonts, column settings and print paper are found by comparison and only reported.
class RosterRecorder
{
public:
    virtual ~RosterRecorder() = default;
    virtual void willChangeCells(const Roster& roster, const CellRect& cells) = 0;
    virtual void willChangeHeights(const Roster& roster, int from, int to) = 0;
    // shape: the item names (row 0) or the numbers of rows or columns changed.
    virtual void rosterChanged(bool shape) = 0;
};

// The roster: a table whose row 0 holds the item names and column 0 the row numbers, its row
// heights and column settings, and what the roster window shows beside it (title, font) and
// prints it on. Each row's texts lie end to end in one string, so a cell costs its characters
// and four bytes; pictures and the rare cell of another kind are kept apart by cell.
//
// Every change goes through a mutator, which records itself with the attached recorder (the
// open file's history) and changes nothing, and reports nothing, when the value is already so.
class Roster
{
public:
    int rowCount() const { return int(m_rows.size()); }
    int colCount() const { return int(m_cols.size()); }
    bool contains(int row, int col) const
    {
        return row >= 0 && col >= 0 && row < rowCount() && col < colCount();
    }

    // Empty outside the table. The view lasts until the row is next changed.
    QStringView text(int row, int col) const;
    // 0 a text cell, 1 a picture cell; files may carry other codes, kept as they are.
    int kind(int row, int col) const;
    // Null for a cell without a picture and outside the table.
    const PictureRef& picture(int row, int col) const;
    RListCell cell(int row, int col) const;
    QStringView columnName(int col) const { return text(0, col); }
    // The characters of every cell together.
    qsizetype textLength() const;
    // The cells of a kind other than 0, row by row: the order the file keeps their pictures in.
    std::vector<std::pair<int, int>> cellsOfKind(int kind) const;
    // The cells of any kind but 0, or holding a picture, row by row.
    std::vector<std::pair<int, int>> nonTextCells() const;

    int rowHeight(int row) const;
    const std::vector<int>& rowHeights() const { return m_heights; }
    // A default setting outside the table.
    const RColSet& column(int col) const;
    const std::vector<RColSet>& columns() const { return m_cols; }

    const RRosterSettings& settings() const { return m_settings; }
    const QString& title() const { return m_settings.Title; }
    const QString& fontName() const { return m_settings.FontName; }
    const QString& fontSize() const { return m_settings.FontSize; }
    int fixColor() const { return m_settings.FixColor; }
    // The roster print's paper texts.
    const RPaperSettingTexts& printPaper() const { return m_printPaper; }

    void setText(int row, int col, QStringView text);
    void setPicture(int row, int col, const PictureRef& picture);
    void setKind(int row, int col, int kind);
    void setCell(int row, int col, int kind, QStringView text, const PictureRef& picture);
    void setCell(int row, int col, const RListCell& cell)
    {
        setCell(row, col, cell.Syu, cell.TextData, cell.BMPData);
    }
    // Kind 0, no text, no picture.
    void clearCell(int row, int col);
    // The texts of one whole row at once, as a reader builds it: texts end to end and where
    // each cell ends (one entry per column). Kinds and pictures of the row stay.
    void setRowTexts(int row, QString texts, std::span<const uint32_t> ends);
    // Kept cells, heights and column settings keep their values; new ones are empty and zero.
    void resize(int cols, int rows);
    void setRowHeight(int row, int height);
    void setColumn(int col, const RColSet& setting);

    void setTitle(const QString& title);
    void setFontName(const QString& name);
    void setFontSize(const QString& size);
    void setFixColor(int colour);
    void setPrintPaper(const RPaperSettingTexts& paper);

    // The history that records this roster's changes; null records nothing.
    void attach(RosterRecorder* recorder) { m_recorder = recorder; }
    RosterRecorder* recorder() const { return m_recorder; }

    Roster() = default;
    // A copy or a moved roster is a value: it takes no recorder with it.
    Roster(const Roster& other);
    Roster(Roster&& other) noexcept;

private:
    // Only the file service puts a whole roster in place of the open one (a file read, a new
    // file, a CSV taken in), keeping the open one's recorder; everyone else changes it through
    // the mutators.
    friend class TFormData;
    friend void TakeTvdContent(struct TvdContent&& content, struct Model& model);
    Roster& operator=(const Roster& other);
    Roster& operator=(Roster&& other) noexcept;

    static uint64_t key(int row, int col)
    {
        return (uint64_t(uint32_t(row)) << 32) | uint32_t(col);
    }
    uint32_t begin(int row, int col) const
    {
        return col == 0 ? 0 : m_ends[size_t(row) * m_cols.size() + size_t(col) - 1];
    }
    uint32_t end(int row, int col) const
    {
        return m_ends[size_t(row) * m_cols.size() + size_t(col)];
    }
    void willChange(int row, int col, int rows, int cols);
    void changed(bool shape);
    void writeText(int row, int col, QStringView text);
    void takeValues(const Roster& other);

    std::vector<QString> m_rows;               // each row's texts end to end
    std::vector<uint32_t> m_ends;              // row by row, where each cell's text ends
    std::unordered_map<uint64_t, int> m_kinds; // cells whose kind is not 0
    std::unordered_map<uint64_t, PictureRef> m_pictures;
    std::vector<int> m_heights;
    std::vector<RColSet> m_cols;
    RRosterSettings m_settings;
    RPaperSettingTexts m_printPaper;
    RosterRecorder* m_recorder = nullptr;
};
