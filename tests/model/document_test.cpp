/*
 * The tests change a model while an undo history runs, then compare the bytes WriteTvd gives
 * before the change, after undo and after redo. The fixture puts two boxes in place, starts the
 * history and only then takes the reference bytes, so its own setup is no step to undo. One test
 * gathers several kinds of change into a single step, the other makes calls that must leave no
 * step at all. The assertions at the end are checked while compiling and need no run.
 */
#include "model/tformdata.h"
#include "model/tvdformat.h"
#include "platform/scripteddialogs.h"

#include <QUndoStack>
#include <gtest/gtest.h>
#include <type_traits>

namespace {

RPaperData boxAt(int x)
{
    RPaperData e;
    e.Syu = ElementKind::Box;
    e.X1 = x;
    e.Y1 = 10;
    e.X2 = x + 50;
    e.Y2 = 60;
    return e;
}

class DocumentHistory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before startHistory: the tests expect a count of 0 until they make a change
        // themselves.
        model.document.setElements({boxAt(10), boxAt(100)});
        data.startHistory();
        saved = WriteTvd(model);
    }

    Model model;
    platform::ScriptedDialogs dialogs;
    // Declared after model and dialogs because members are built in this order and destroyed in
    // reverse, and this one is built from both.
    TFormData data{model, dialogs};
    QByteArray saved;
};

} // namespace

TEST_F(DocumentHistory, AnEditOfElementsPicturesAndPaperIsOneStep)
{
    {
        // The step stays open as long as this object lives. The inner block ends it before the
        // history is counted, so everything changed inside becomes one entry under this name.
        const auto edit = data.edit(QStringLiteral("画像の配置"));
        const int no =
            model.document.addPicture(Picture::fromImage(QImage(4, 4, QImage::Format_RGB32)));
        RPaperData picture = boxAt(200);
        picture.Syu = ElementKind::Picture;
        picture.PicNo = no;
        model.document.addElement(picture);
        model.document.change(0, [](RPaperData& e) { e.X1 += 5; });
        RPaperSettingTexts paper = model.document.paperSetting();
        paper.MemoPaperOri = QStringLiteral("2");
        model.document.setPaperSetting(paper);
        sheet::SheetSetup cards;
        cards.imposed = true;
        cards.layout = *sheet::findLayout(QStringLiteral("A4 10面 91×55mm"));
        cards.run.copies = 2;
        model.document.setSheetSetup(cards);
    }
    const QByteArray after = WriteTvd(model);
    // Redo is compared with both the bytes and this copy, so both are taken once the step is
    // closed and before undo runs.
    const sheet::SheetSetup cards = model.document.sheetSetup();
    ASSERT_EQ(data.history().count(), 1);
    EXPECT_EQ(data.history().undoText(), QStringLiteral("画像の配置"));
    data.history().undo();
    EXPECT_EQ(WriteTvd(model), saved);
    EXPECT_EQ(model.document.sheetSetup(), sheet::SheetSetup{});
    EXPECT_FALSE(model.FileData.HensyuB);
    data.history().redo();
    EXPECT_EQ(WriteTvd(model), after);
    EXPECT_EQ(model.document.sheetSetup(), cards);
}

TEST_F(DocumentHistory, WhatIsNoChangeOfTheFileRecordsAndMarksNothing)
{
    const std::function<void()> nothing[] = {
        [&] { model.document.setElement(1, model.document.element(1)); },
        [&] { model.document.change(0, [](RPaperData& e) { e.ForeColor = 0; }); },
        [&] { model.document.setSelected(1, true); },
        [&] { model.document.selectNone(); },
        [&] { model.document.setMeasuredBox(0, 50, 50); },
        [&] { model.document.setPagePixels(QStringLiteral("793.8"), QStringLiteral("1122.66")); },
        [&] { model.document.resize(2); },
        [&] { model.document.setSheetSetup(model.document.sheetSetup()); },
    };
    for (const auto& change : nothing)
        change();
    // Checked once after the whole list, so a failure here does not tell which call recorded a
    // step.
    EXPECT_EQ(data.history().count(), 0);
    EXPECT_FALSE(model.FileData.HensyuB);
    // A change made outside any edit is a step of its own, and undone, leaves the file as saved.
    model.document.change(1, [](RPaperData& e) { e.Lock = 1; });
    EXPECT_EQ(data.history().count(), 1);
    EXPECT_TRUE(model.FileData.HensyuB);
    data.history().undo();
    EXPECT_FALSE(model.FileData.HensyuB);
}

// Outside the file service nothing can put a whole roster or document in place of the open one,
// which would bypass the history: the compiler refuses it.
static_assert(!std::is_copy_assignable_v<Roster> && !std::is_move_assignable_v<Roster>);
static_assert(!std::is_copy_assignable_v<Document> && !std::is_move_assignable_v<Document>);
// Tests the type the getter returns: if it handed out a reference that can be written through, the
// assignment would compile and this would stop the build.
static_assert(
    !std::is_assignable_v<decltype(std::declval<Document&>().elements()), std::vector<RPaperData>>);
static_assert(
    !std::is_assignable_v<decltype(std::declval<Roster&>().columns()), std::vector<RColSet>>);
