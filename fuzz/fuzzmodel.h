#pragma once

#include "model/model.h"
#include "model/tvdformat.h"

#include <QGuiApplication>
#include <cstdlib>

// What the fuzz targets share: a GUI application without a display (fonts and images need one),
// and an open file made from what the reader accepted, the way the program takes it in.
namespace fuzzing {

inline void startApplication()
{
    if (QGuiApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own warnings about odd input would drown libFuzzer's output.
    qputenv("QT_LOGGING_RULES", "*=false");
    static int argc = 1;
    static char name[] = "tavelin-fuzz";
    static char* argv[] = {name, nullptr};
    // Never destroyed: at exit it would outlive the Qt statics it needs.
    new QGuiApplication(argc, argv);
}

inline Model modelFrom(TvdContent c)
{
    Model m;
    if (c.Title)
        m.Roster.Title = *c.Title;
    m.TableData = std::move(c.TableData);
    m.Roster.FontSize = c.FontSize;
    m.Roster.FontName = c.FontName;
    m.PaperData = std::move(c.PaperData);
    m.PicData = std::move(c.PicData);
    auto takeTexts = [](RPaperSettingTexts& to, const RPaperSettingTexts& from) {
        to.MemoPaperSize = from.MemoPaperSize;
        to.MemoPaperOri = from.MemoPaperOri;
        to.MemoWmm = from.MemoWmm;
        to.MemoHmm = from.MemoHmm;
    };
    takeTexts(m.PaperSetting, c.PaperSetting);
    if (c.hasListSetting)
        takeTexts(m.ListSetting, c.ListSetting);
    return m;
}

// A finding: libFuzzer reports the abort with the input that caused it.
[[noreturn]] inline void fail(const char* what)
{
    fprintf(stderr, "FINDING: %s\n", what);
    std::abort();
}

} // namespace fuzzing
