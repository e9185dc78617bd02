#include "model/tformdata.h"
#include "platform/clipboard.h"
#include "platform/scripteddialogs.h"
#include "roster/tformlist.h"
#include "roster/tformnew.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <benchmark/benchmark.h>

namespace {

struct RosterWindow
{
    explicit RosterWindow(int rows)
    {
        list.resize(1000, 700);
        list.show();
        list.SyokiForm();
        list.formNew()->MemoRows->setText(QString::number(rows));
        list.commands()->FileNew(0);
        {
            auto e = data.edit(QStringLiteral("入力"));
            for (int r = 1; r < model.roster.rowCount(); ++r)
                for (int c = 1; c < model.roster.colCount(); ++c)
                    model.roster.setText(r, c, QStringLiteral("名前%1-%2").arg(r).arg(c));
        }
        // The measured edits start from a file as just opened: nothing to undo, unchanged.
        data.startHistory();
    }
    Model model;
    platform::ScriptedDialogs dialogs;
    TFormData data{model, dialogs};
    TFormList list{model, data, dialogs};
};

// One keystroke in the cell editor: the cell is stored and the grid repainted.
void BM_RepaintAfterKeystroke(benchmark::State& state)
{
    RosterWindow roster(int(state.range(0)));
    roster.list.grid()->ImageListMouseDown(Qt::LeftButton, 60, 30);
    roster.list.grid()->ImageListMouseUp(Qt::LeftButton, 60, 30);
    int n = 0;
    for (auto _ : state)
        roster.list.grid()->cellEditor()->setPlainText(QString::number(++n));
    state.SetLabel(QStringLiteral("%1 rows").arg(state.range(0)).toStdString());
}

// A paste of 10,000 lines of five fields from the last data row on: the table grows by 10,000
// rows numbered one by one.
void BM_Paste10000Lines(benchmark::State& state)
{
    QString clip;
    for (int i = 0; i < 10000; ++i)
        clip += QStringLiteral("a%1\tb\tc\td\te\n").arg(i);
    for (auto _ : state) {
        state.PauseTiming();
        auto roster = std::make_unique<RosterWindow>(int(state.range(0)));
        platform::setClipboardText(clip);
        const int last = roster->model.roster.rowCount() - 1;
        roster->list.grid()->setSelection({1, last, 1, last});
        state.ResumeTiming();
        roster->list.commands()->PasteItemClick();
        state.PauseTiming();
        if (roster->model.roster.rowCount() != int(state.range(0)) + 10000)
            state.SkipWithError("paste did not grow the table");
        roster.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_RepaintAfterKeystroke)
    ->Arg(30)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Paste10000Lines)
    ->Arg(30)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
