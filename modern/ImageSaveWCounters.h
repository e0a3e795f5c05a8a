// Work counters of the bench build of imagesavew.dll (imagesavew_bench.dll, compiled with
// IMAGESAVEW_BENCH_COUNTERS): event-handler runs that act, writes to the dialog's controls and
// name, rule runs, reads of the edit texts and the name, and the watch timer's runs and time.
// The bench build exports ImageSaveWBenchCounters (cdecl, undecorated), which bench/ looks up
// with GetProcAddress. Without the definition the calls cost nothing.
#pragma once

#include <windows.h>

struct ImageSaveWCounters {
    long handlerRuns;    // OnTypeChange, a depth choice, a Compressed toggle, OnFileOk
    long controlWrites;  // Set* of IFileDialogCustomize, SetFileName, SetFileTypeIndex
    long ruleRuns;       // applications of the file-type (or fixed-size) rule
    long timerTicks;     // runs of the watch timer
    long reads;          // GetEditBoxText and GetFileName calls, the timer's included
    LONGLONG ruleTicks;  // QueryPerformanceCounter ticks spent in the rule runs
    LONGLONG timerTime;  // and in the watch timer's runs
};

typedef ImageSaveWCounters*(__cdecl* ImageSaveWBenchCountersFn)(void);

namespace imagesavew {

#ifdef IMAGESAVEW_BENCH_COUNTERS
ImageSaveWCounters& Counters();
inline void CountHandlerRun() { ++Counters().handlerRuns; }
inline void CountControlWrite() { ++Counters().controlWrites; }
inline void CountRead() { ++Counters().reads; }
inline LONGLONG CounterNow() {
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}
// Counts a rule run or a timer run and the time from its construction to its end.
class CountedRun {
public:
    CountedRun(long& runs, LONGLONG& ticks) : ticks_(ticks), start_(CounterNow()) { ++runs; }
    ~CountedRun() { ticks_ += CounterNow() - start_; }
    CountedRun(const CountedRun&) = delete;
    CountedRun& operator=(const CountedRun&) = delete;

private:
    LONGLONG& ticks_;
    LONGLONG start_;
};
#define IMAGESAVEW_COUNT_RULE_RUN() \
    ::imagesavew::CountedRun countedRun_(Counters().ruleRuns, Counters().ruleTicks)
#define IMAGESAVEW_COUNT_TIMER_RUN() \
    ::imagesavew::CountedRun countedRun_(Counters().timerTicks, Counters().timerTime)
#else
inline void CountHandlerRun() {}
inline void CountControlWrite() {}
inline void CountRead() {}
#define IMAGESAVEW_COUNT_RULE_RUN() ((void)0)
#define IMAGESAVEW_COUNT_TIMER_RUN() ((void)0)
#endif

}  // namespace imagesavew
