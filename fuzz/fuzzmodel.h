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
    TakeTvdContent(std::move(c), m);
    return m;
}

// A finding: libFuzzer reports the abort with the input that caused it.
[[noreturn]] inline void fail(const char* what)
{
    fprintf(stderr, "FINDING: %s\n", what);
    std::abort();
}

} // namespace fuzzing
