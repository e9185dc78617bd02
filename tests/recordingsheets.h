/*
 * Lends a sheet run a real QPainter whose engine keeps texts, their positions and counts of images
 * and lines, and rasterises nothing. begin() opens the first record and starts the painter on the
 * device; nextSheet() opens another while the same painter goes on. The engine writes to the last
 * record, so nothing may be drawn before begin() has succeeded. The records stay readable after
 * finish() or abandon().
 */
#pragma once

#include "render/sheetbatch.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>
#include <vector>

// A sheet target that keeps, for every sheet, the texts drawn on it and the number of pictures,
// so a test can read what each filled sheet says without rasterising or parsing a PDF.
class RecordingSheets : public render::SheetTarget
{
public:
    struct Sheet
    {
        QStringList texts;
        std::vector<QPointF> textAt; // where each text's baseline starts, device pixels
        int images = 0;
        int lines = 0;
    };

    QPainter* begin() override
    {
        ++begun;
        // A refused run still counts in begun, but it adds no record and leaves the painter
        // inactive.
        if (refuse)
            return nullptr;
        sheets.emplace_back();
        m_painter.begin(&m_device);
        return &m_painter;
    }
    bool nextSheet() override
    {
        sheets.emplace_back();
        return true;
    }
    bool finish() override
    {
        m_painter.end();
        finished = true;
        return true;
    }
    void abandon() override
    {
        // After a refused begin() the painter is not active, and ending it then would make Qt
        // print a warning.
        if (m_painter.isActive())
            m_painter.end();
        abandoned = true;
    }
    render::PrinterScale scaleFor(int) const override { return {}; }
    // A4 at 600 dots per inch.
    QSize sheetPixels() const override { return {4960, 7015}; }
    QString errorString() const override { return refuse ? QStringLiteral("refused") : QString(); }

    std::vector<Sheet> sheets;
    int begun = 0;
    bool finished = false;
    bool abandoned = false;
    bool refuse = false;

private:
    class Engine : public QPaintEngine
    {
    public:
        // AllFeatures tells QPainter that nothing needs emulating, so it hands texts over
        // untransformed; drawTextItem() relies on that when it maps the point itself.
        explicit Engine(RecordingSheets& owner) : QPaintEngine(AllFeatures), m_owner(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&,
                       Qt::ImageConversionFlags) override
        {
            ++m_owner.sheets.back().images;
        }
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            // Text and position are appended together, so texts[i] belongs to textAt[i].
            m_owner.sheets.back().texts << item.text();
            // The engine takes every transformation itself: the point is in the painter's
            // coordinates.
            m_owner.sheets.back().textAt.push_back(painter()->combinedTransform().map(at));
        }
        // Counts line segments, not calls: one call with four lines adds 4.
        void drawLines(const QLineF*, int count) override { m_owner.sheets.back().lines += count; }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        Type type() const override { return User; }

    private:
        RecordingSheets& m_owner;
    };

    class Device : public QPaintDevice
    {
    public:
        explicit Device(RecordingSheets& owner) : m_engine(owner) {}
        QPaintEngine* paintEngine() const override { return &m_engine; }

    protected:
        int metric(PaintDeviceMetric m) const override
        {
            // Width and height must agree with sheetPixels(): 4960 / 600 x 25.4 is about 210 mm.
            switch (m) {
            case PdmWidth:
                return 4960;
            case PdmHeight:
                return 7015;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 600;
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // Qt reads this value as a fixed-point ratio, so the bare scale means 1.0.
                return int(QPaintDevice::devicePixelRatioFScale());
            default:
                return 1000;
            }
        }

    private:
        // Mutable because paintEngine() is const but has to return a pointer to a non-const
        // engine.
        mutable Engine m_engine;
    };

    // Declared before the painter so that it is destroyed after it; a painter must not outlive its
    // device.
    Device m_device{*this};
    QPainter m_painter;
};
