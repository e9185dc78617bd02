#include "model/undo.h"
#include "roster/rosterediting.h"

#include <benchmark/benchmark.h>

namespace {

// What an undo step of the roster holds, in bytes: the texts end to end, their lengths, the
// picture cells and the row heights.
int64_t heldBytes(const undo::RosterPart& part)
{
    int64_t bytes = int64_t(part.heights.capacity() * sizeof(int));
    for (const undo::CellBlock& b : part.blocks)
        bytes += int64_t(b.texts.capacity()) * 2 + int64_t(b.lengths.capacity()) +
                 int64_t(b.pictures.capacity() * sizeof(std::pair<int, RListCell>));
    return bytes;
}

Roster filledTable(int rows, int cols)
{
    Roster t;
    roster::MakeNewTable(t, rows, cols, 90, 20);
    for (int r = 1; r < t.rowCount(); ++r)
        for (int c = 1; c < t.colCount(); ++c)
            t.setText(r, c, QStringLiteral("名前%1-%2").arg(r).arg(c));
    return t;
}

// A paste of 10,000 lines of five fields into a 100,000-row roster, over its rows (range 0) or
// from its last row on, growing it (range 1), recorded as the roster window records it: the
// counters give the step's memory against the pasted text's.
void BM_UndoStepOfABigPaste(benchmark::State& state)
{
    const bool grow = state.range(0) == 1;
    QString clip;
    for (int i = 0; i < 10000; ++i)
        clip += QStringLiteral("a%1\tb\tc\td\te\n").arg(i);
    int64_t held = 0;
    int64_t replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Roster t = filledTable(100000, 10);
        const int row = grow ? t.rowCount() - 1 : 1;
        roster::RCopyData copy;
        state.ResumeTiming();
        const undo::RosterScope scope{{{1, row, 5, 10000}}};
        const undo::RosterPart before = undo::captureRoster(t, scope);
        roster::PasteText(t, 1, row, clip, copy);
        const undo::RosterPart after = undo::captureRosterAfter(t, scope, before);
        // Undo and redo.
        undo::restoreRoster(t, before);
        undo::restoreRoster(t, after);
        held = heldBytes(before) + heldBytes(after);
        replaced = 0;
        for (const undo::CellBlock& b : before.blocks)
            replaced += int64_t(b.texts.size()) * 2;
        benchmark::DoNotOptimize(t);
    }
    state.counters["step_bytes"] = double(held);
    state.counters["text_bytes"] = double(clip.size() * 2);
    state.counters["step_per_text"] = double(held) / double(clip.size() * 2);
    // An undo must keep the texts the paste replaced too: against both, what the step costs
    // beyond the texts themselves shows.
    state.counters["replaced_bytes"] = double(replaced);
    state.counters["step_per_both"] = double(held) / double(clip.size() * 2 + replaced);
}
BENCHMARK(BM_UndoStepOfABigPaste)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
