// How much work one user action makes imagesavew.dll's modern dialog do: event-handler runs,
// control writes and rule runs, counted by the bench build of the DLL (imagesavew_bench.dll), set
// against the work the DLL's own steps call for and against the least the visible change needs;
// and what its watch timer (edit boxes send no events; the DLL reads the size texts every 50 ms)
// does and costs while the dialog is idle.
//
//   modern_action_work_bench [--repeat N] [--idle MS]
//
// The actions are played by the UI driver inside the dialog's modal loop, finding the controls by
// their texts as a person would: typing, choosing a depth, clicking Compressed, choosing a file
// type. Each action is counted from just before it until the dialog has been idle for a while
// after it (long enough for the timer to see a typed digit). "Least": the visible changes the
// action makes, one write per control whose state, text, check or selection changed and per
// depth item that came or went, read through the driver before and after it. Prints Markdown
// tables.
#include <windows.h>

#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <imagesavew.h>

#include "BenchLists.h"
#include "ImageSaveWCounters.h"
#include "UiDriver.h"

namespace {

ImageSaveWCounters* g_counters = NULL;
double g_ticksPerMs = 1.0;

struct Work {
    long handlers;
    long writes;
    long rules;
    bool operator==(const Work& o) const {
        return handlers == o.handlers && writes == o.writes && rules == o.rules;
    }
};

std::string Cell(const Work& w) {
    char text[48];
    std::snprintf(text, sizeof text, "%ld / %ld / %ld", w.handlers, w.writes, w.rules);
    return text;
}

// What a user sees of the image controls, by their texts.
const char* const kEdits[] = {"Image Width:", "Image Height:", "Compress To:"};
const char* const kLabels[] = {
    "Image Width:", "Image Height:", "Color Depth:", "Compress To:", "Percent"};
const char* const kButtons[] = {"Compressed", "Transparent"};

struct Seen {
    std::vector<std::string> values;  // one entry per control attribute a write sets
    std::vector<std::string> items;   // the depths offered
};

std::string Flags(const uidriver::Script& s, HWND w) {
    return std::string(s.IsVisible(w) ? "v" : "-") + (s.IsEnabled(w) ? "e" : "-");
}

Seen Look(const uidriver::Script& s) {
    Seen v;
    for (const char* l : kLabels) v.values.push_back(Flags(s, s.Label(l)));
    for (const char* e : kEdits) {
        HWND w = s.EditBox(e);
        v.values.push_back(Flags(s, w));
        v.values.push_back(s.Text(w));
    }
    HWND depth = s.ComboBox("Color Depth:");
    v.values.push_back(Flags(s, depth));
    v.values.push_back(s.ComboSelText(depth));
    for (const char* b : kButtons) {
        HWND w = s.Button(b);
        v.values.push_back(Flags(s, w));
        v.values.push_back(std::to_string(s.Checked(w)));
    }
    v.items = s.ComboItems(depth);
    return v;
}

// The writes the visible change needs: one per changed attribute, one per depth item that came
// or went.
long Changes(const Seen& a, const Seen& b) {
    long n = 0;
    for (std::size_t i = 0; i < a.values.size() && i < b.values.size(); ++i) {
        if (a.values[i] != b.values[i]) ++n;
    }
    for (const std::string& item : a.items) {
        if (std::find(b.items.begin(), b.items.end(), item) == b.items.end()) ++n;
    }
    for (const std::string& item : b.items) {
        if (std::find(a.items.begin(), a.items.end(), item) == a.items.end()) ++n;
    }
    return n;
}

struct Action {
    std::string name;
    bool once;  // the type changes and the Compressed click make a path from bitmap to JPEG
    std::function<void(uidriver::Script&, int)> play;
    Work steps;          // what the DLL's own steps call for
    long leastHandlers;  // of the least: handler runs and rule runs (the writes are seen)
    long leastRules;
    long own;  // of the visible changes, the user's own (the typed text, the chosen depth, ...)
    std::string note;
    std::vector<Work> seen;
    std::vector<long> visible;  // the writes the visible change needs, per repetition
    std::vector<long> ticks;    // watch-timer runs over the action
};

const int kSettleMs = 200;

}  // namespace

int main(int argc, char** argv) {
    int repeat = 3;
    int idleMs = 2000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
            repeat = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--idle") == 0 && i + 1 < argc) {
            idleMs = std::max(200, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: modern_action_work_bench [--repeat N] [--idle MS]\n");
            return 2;
        }
    }
    LARGE_INTEGER freq;
    ::QueryPerformanceFrequency(&freq);
    g_ticksPerMs = static_cast<double>(freq.QuadPart) / 1000.0;

    HMODULE dll = ::GetModuleHandleW(L"imagesavew_bench.dll");
    ImageSaveWBenchCountersFn countersFn =
        dll != NULL ? reinterpret_cast<ImageSaveWBenchCountersFn>(
                          reinterpret_cast<void*>(::GetProcAddress(dll, "ImageSaveWBenchCounters")))
                    : NULL;
    g_counters = countersFn != NULL ? countersFn() : NULL;
    if (g_counters == NULL) {
        std::fprintf(stderr, "modern_action_work_bench: imagesavew_bench.dll has no counters\n");
        return 1;
    }
    if (FAILED(::CoInitializeEx(NULL, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) return 1;

    // One rule run writes every control state once: the four size controls, the four depth
    // items, the depth's selection, its label and box, Compressed's check and state, the three
    // percentage controls, Transparent.
    const long ruleWrites = 4 + 4 + 1 + 2 + 2 + 3 + 1;
    static const char* const kDepthItems[4] = {"256 Color (8 bit)", "True Color (24 bit)",
                                               "High Color (16 bit)", "True Color (32 bit)"};
    const char* const digits = "6789";
    std::vector<Action> actions = {
        {"nothing (the dialog left idle)",
         false,
         [](uidriver::Script&, int) {},
         {0, 0, 0},
         0,
         0,
         0,
         "",
         {},
         {},
         {}},
        {"typed digit in the width (linked)",
         false,
         [digits](uidriver::Script& s, int i) {
             s.ReplaceIn("Image Width:", std::string(1, digits[i % 4]));
         },
         {0, 1, 0},
         0,
         0,
         1,
         "the timer sees the new width and writes the height; no event, no handler",
         {},
         {},
         {}},
        {"typed digit in the height (linked)",
         false,
         [digits](uidriver::Script& s, int i) {
             s.ReplaceIn("Image Height:", std::string(1, digits[(i + 1) % 4]));
         },
         {0, 1, 0},
         0,
         0,
         1,
         "as for the width",
         {},
         {},
         {}},
        {"depth choice",
         false,
         [](uidriver::Script& s, int i) { s.ChooseItem("Color Depth:", kDepthItems[i % 4]); },
         {1, ruleWrites, 1},
         1,
         1,
         1,
         "OnItemSelected, one rule run that writes every control state",
         {},
         {},
         {}},
        {"type change: bitmap to GIF",
         true,
         [](uidriver::Script& s, int) { s.ChooseType(2); },
         {1, ruleWrites, 1},
         1,
         1,
         0,
         "OnTypeChange, one rule run; the name's extension is the dialog's own work (Wine's "
         "dialog swaps it; the DLL writes the name only where the dialog has not)",
         {},
         {},
         {}},
        {"type change: GIF to bitmap",
         true,
         [](uidriver::Script& s, int) { s.ChooseType(0); },
         {1, ruleWrites, 1},
         1,
         1,
         0,
         "as above",
         {},
         {},
         {}},
        {"type change: bitmap to JPEG",
         true,
         [](uidriver::Script& s, int) { s.ChooseType(1); },
         {1, ruleWrites, 1},
         1,
         1,
         0,
         "as above",
         {},
         {},
         {}},
        {"Compressed toggle",
         true,
         [](uidriver::Script& s, int) { s.ClickButton("Compressed"); },
         {1, ruleWrites, 1},
         1,
         1,
         1,
         "OnCheckButtonToggled, one rule run",
         {},
         {},
         {}},
        {"typed digit in Compress To",
         false,
         [digits](uidriver::Script& s, int i) {
             s.ReplaceIn("Compress To:", std::string(1, digits[i % 4]));
         },
         {0, 0, 0},
         0,
         0,
         1,
         "nothing follows the percentage; it is read at confirmation",
         {},
         {},
         {}},
    };

    // The dialog used: 640 x 480 linked 4:3, 24 bit, compressed at 75 percent; bitmap, JPEG
    // and GIF; it opens on the bitmap type.
    const IMAGESAVE_FILTER filters[] = {{L"Windows Bitmap (*.bmp)", L"*.bmp", 1},
                                        {L"JPEG (*.jpg)", L"*.jpg", 8},
                                        {L"CompuServe GIF (*.gif)", L"*.gif", 6}};
    IMAGESAVE_OPTIONS o;
    ZeroMemory(&o, sizeof o);
    o.cbSize = sizeof o;
    o.pFilters = filters;
    o.nFilters = 3;
    o.nFilterIndex = 1;
    o.pszFileName = L"picture.bmp";
    o.dwFlags = IMAGESAVE_OVERWRITE_PROMPT;
    o.nWidth = 640;
    o.nHeight = 480;
    o.nAspectWidth = 4;
    o.nAspectHeight = 3;
    o.nBitDepth = 24;
    o.bCompressed = TRUE;
    o.nCompressPercent = 75;

    uidriver::Script script;
    ImageSaveWCounters before = {};
    Seen seenBefore;
    // The idle dialog first: the timer's runs, reads and time over idleMs.
    ImageSaveWCounters idleStart = {}, idleEnd = {};
    DWORD idleTicks0 = 0, idleTicks1 = 0;
    script.Wait(kSettleMs);
    script.Do([&](uidriver::Script&) {
        idleStart = *g_counters;
        idleTicks0 = ::GetTickCount();
    });
    script.Wait(idleMs);
    script.Do([&](uidriver::Script&) {
        idleEnd = *g_counters;
        idleTicks1 = ::GetTickCount();
    });
    for (Action& a : actions) {
        const int times = a.once ? 1 : repeat;
        for (int i = 0; i < times; ++i) {
            script.Wait(kSettleMs);
            script.Do([&](uidriver::Script& s) {
                seenBefore = Look(s);
                before = *g_counters;
            });
            a.play(script, i);
            script.Wait(kSettleMs);
            script.Do([&](uidriver::Script& s) {
                const ImageSaveWCounters& c = *g_counters;
                a.seen.push_back({c.handlerRuns - before.handlerRuns,
                                  c.controlWrites - before.controlWrites,
                                  c.ruleRuns - before.ruleRuns});
                a.ticks.push_back(c.timerTicks - before.timerTicks);
                a.visible.push_back(std::max(0L, Changes(seenBefore, Look(s)) - a.own));
            });
        }
    }
    script.Cancel();
    IMAGESAVE_RESULT r;
    ZeroMemory(&r, sizeof r);
    r.cbSize = sizeof r;
    script.Start(120000);
    const HRESULT hr = ImageSaveShowDialog(&o, &r);
    if (r.pszPath != NULL) ::CoTaskMemFree(r.pszPath);
    if (script.Failed()) {
        std::fprintf(stderr, "modern_action_work_bench: the script failed: %s\n",
                     script.FailReason().c_str());
    } else if (hr != HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
        std::fprintf(stderr, "modern_action_work_bench: ImageSaveShowDialog gave 0x%08lx\n",
                     static_cast<unsigned long>(hr));
    }

    std::printf("### Work per user action, bench build of imagesavew.dll under Wine\n\n");
    std::printf(
        "ImageSaveShowDialog on Wine's modern dialog, 640 x 480 linked 4:3, opening on the bitmap "
        "type. Each cell: event-handler runs / control writes / rule runs, from just before the "
        "action until the dialog has been idle for %d ms after it; an action played %d times in "
        "a row shows each distinct count. \"Steps\": what the DLL's own steps call for; "
        "\"least\": the handler and the rule run the action needs, and one write per control "
        "attribute the user sees change (state, text, check, selection, a depth item that comes "
        "or goes) beyond the user's own change (the typed text, the chosen depth, "
        "the toggled check). The watch timer's runs over the same time are counted apart.\n\n",
        kSettleMs, repeat);
    std::printf(
        "| user action | counted | steps | least | of which | watch-timer runs |\n"
        "|---|--:|--:|--:|---|--:|\n");
    for (const Action& a : actions) {
        std::string counted, least, ticks;
        std::vector<Work> distinct;
        std::vector<long> distinctLeast;
        for (std::size_t i = 0; i < a.seen.size(); ++i) {
            if (std::find(distinct.begin(), distinct.end(), a.seen[i]) == distinct.end()) {
                distinct.push_back(a.seen[i]);
                if (!counted.empty()) counted += "; ";
                counted += Cell(a.seen[i]);
            }
            const Work l = {a.leastHandlers, a.visible[i], a.leastRules};
            if (std::find(distinctLeast.begin(), distinctLeast.end(), a.visible[i]) ==
                distinctLeast.end()) {
                distinctLeast.push_back(a.visible[i]);
                if (!least.empty()) least += "; ";
                least += Cell(l);
            }
            if (!ticks.empty()) ticks += ", ";
            ticks += std::to_string(a.ticks[i]);
        }
        if (counted.empty()) counted = "(not played)";
        std::printf("| %s | %s | %s | %s | %s | %s |\n", a.name.c_str(), counted.c_str(),
                    Cell(a.steps).c_str(), least.c_str(), a.note.c_str(), ticks.c_str());
    }

    const double idle = static_cast<double>(idleTicks1 - idleTicks0);
    const long runs = idleEnd.timerTicks - idleStart.timerTicks;
    const long reads = idleEnd.reads - idleStart.reads;
    const double timerMs =
        static_cast<double>(idleEnd.timerTime - idleStart.timerTime) / g_ticksPerMs;
    std::printf("\n### The watch timer, bench build of imagesavew.dll under Wine\n\n");
    std::printf(
        "The same dialog left idle for %.0f ms before the actions: the timer's runs, its reads "
        "of the size texts (GetEditBoxText) and of the name (GetFileName), the time spent in its "
        "runs (from its entry to its "
        "return, the reads included) and that time as a share of the idle time.\n\n",
        idle);
    std::printf(
        "| idle, ms | timer runs | per second | reads | per run, microseconds | share of "
        "one processor |\n|--:|--:|--:|--:|--:|--:|\n");
    std::printf("| %.0f | %ld | %.1f | %ld | %.1f | %.3f%% |\n", idle, runs,
                idle > 0 ? runs * 1000.0 / idle : 0.0, reads,
                runs > 0 ? timerMs * 1000.0 / runs : 0.0, idle > 0 ? 100.0 * timerMs / idle : 0.0);
    ::CoUninitialize();
    return script.Failed() ? 1 : 0;
}
