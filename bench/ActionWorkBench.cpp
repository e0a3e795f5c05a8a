// How much work one user action makes the image save dialog do: handler runs, edit writes and
// applications of the file-type rules, counted by the bench build of the library, for each action
// set against the work the dialog's own steps call for and against the least that the visible
// behaviour needs.
//
//   action_work_bench [--repeat N]
//
// The actions are played by the UI driver inside the dialog's modal loop, as a person would act:
// typing, clicking, choosing a file type, paging the slider. Each action is counted from just
// before it until the dialog has been idle for a while after it, so what follows from it
// (nested notifications, repaints that notify) is counted too. Prints a Markdown table.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <ImageSaveExt.h>

#include "BenchLists.h"
#include "HostOps.h"
#include "ImageSaveIds.h"
#include "UiDriver.h"

namespace {

struct Work {
    long handlers;
    long writes;
    long rules;
    bool operator==(const Work& o) const {
        return handlers == o.handlers && writes == o.writes && rules == o.rules;
    }
};

Work Read() {
    const hostops::Counters& c = hostops::GetCounters();
    return {c.handlerRuns, c.editWrites, c.ruleApplications};
}

Work Since(const Work& before) {
    const Work now = Read();
    return {now.handlers - before.handlers, now.writes - before.writes, now.rules - before.rules};
}

std::string Cell(const Work& w) {
    char text[48];
    std::snprintf(text, sizeof text, "%ld / %ld / %ld", w.handlers, w.writes, w.rules);
    return text;
}

// One kind of action, played `repeat` times in a row, or once.
struct Action {
    std::string name;
    // Played once: the type changes and the Compressed click make up a path from the bitmap type
    // to JPEG with the percentage shown.
    bool once;
    // Queues the i-th repetition of the action on the script.
    std::function<void(uidriver::Script&, int)> play;
    Work steps;  // what the dialog's own steps call for, one notification per write
    Work least;  // the least the visible behaviour needs
    std::string note;
    std::vector<Work> seen;
    std::vector<std::string> notified;  // of the first repetition
};

// ---- Notifications that reach the dialog's window --------------------------------------------
// The WM_NOTIFY messages sent to the dialog object's window (the explorer-style child), recorded
// by a hook on the thread, so that work that follows a notification can be told apart.

HWND g_dialogWindow = NULL;
std::vector<std::string> g_notifications;

std::string NotificationName(const NMHDR& h) {
    std::string name;
    switch (h.code) {
    case NM_CUSTOMDRAW:
        name = "NM_CUSTOMDRAW";
        break;
    case NM_RELEASEDCAPTURE:
        name = "NM_RELEASEDCAPTURE";
        break;
    case CDN_INITDONE:
        name = "CDN_INITDONE";
        break;
    case CDN_SELCHANGE:
        name = "CDN_SELCHANGE";
        break;
    case CDN_FOLDERCHANGE:
        name = "CDN_FOLDERCHANGE";
        break;
    case CDN_TYPECHANGE:
        name = "CDN_TYPECHANGE";
        break;
    case CDN_FILEOK:
        name = "CDN_FILEOK";
        break;
    default:
        name = "code " + std::to_string(static_cast<int>(h.code));
        break;
    }
    if (h.idFrom != 0) name += " from " + std::to_string(static_cast<unsigned>(h.idFrom));
    return name;
}

LRESULT CALLBACK OnSentMessage(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && g_dialogWindow != NULL) {
        const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (m->message == WM_NOTIFY && m->hwnd == g_dialogWindow && m->lParam != 0) {
            g_notifications.push_back(NotificationName(*reinterpret_cast<const NMHDR*>(m->lParam)));
        }
    }
    return ::CallNextHookEx(NULL, code, wParam, lParam);
}

// "NM_CUSTOMDRAW from 1022 x3, CDN_TYPECHANGE"
std::string Summary(const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, int>> counted;
    for (const std::string& n : names) {
        bool found = false;
        for (auto& c : counted) {
            if (c.first == n) {
                ++c.second;
                found = true;
            }
        }
        if (!found) counted.emplace_back(n, 1);
    }
    std::string text;
    for (const auto& c : counted) {
        if (!text.empty()) text += ", ";
        text += c.first;
        if (c.second > 1) text += " x" + std::to_string(c.second);
    }
    return text.empty() ? "none" : text;
}

// How long the dialog is left alone after an action before its work is read.
const int kSettleMs = 150;

}  // namespace

int main(int argc, char** argv) {
    int repeat = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) {
            repeat = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: action_work_bench [--repeat N]\n");
            return 2;
        }
    }

    const char* const digits = "6789";
    std::vector<Action> actions = {
        {"nothing (the dialog left idle)",
         false,
         [](uidriver::Script&, int) {},
         {0, 0, 0},
         {0, 0, 0},
         "",
         {},
         {}},
        {"typed digit in the width (linked)",
         false,
         [digits](uidriver::Script& s, int i) {
             s.Replace(IDC_IMAGE_WIDTH, std::string(1, digits[i % 4]));
         },
         {2, 1, 0},
         {2, 1, 0},
         "the width's handler, its write of the height, the height's handler nested in it",
         {},
         {}},
        {"typed digit in the height (linked)",
         false,
         [digits](uidriver::Script& s, int i) {
             s.Replace(IDC_IMAGE_HEIGHT, std::string(1, digits[i % 4]));
         },
         {2, 1, 0},
         {2, 1, 0},
         "as for the width",
         {},
         {}},
        {"depth click",
         false,
         [](uidriver::Script& s, int i) {
             static const int ids[] = {IDC_256_COLOR, IDC_TRUE_COLOR, IDC_HIGH_COLOR,
                                       IDC_TRUE_COLOR32};
             s.Click(ids[i % 4]);
         },
         {5, 3, 1},
         {1, 0, 1},
         "least: the handler and the rules; the steps add the redisplay: three writes (width, "
         "height, percentage), each running its edit's handler, the percentage edit's twice "
         "(EN_UPDATE and EN_CHANGE)",
         {},
         {}},
        {"type change: bitmap to GIF",
         true,
         [](uidriver::Script& s, int) { s.ChooseType(2); },
         {5, 4, 1},
         {1, 1, 1},
         "least: the handler, the name field's new extension, the rules; the steps add the "
         "redisplay as for a depth click",
         {},
         {}},
        {"type change: GIF to bitmap",
         true,
         [](uidriver::Script& s, int) { s.ChooseType(0); },
         {5, 4, 1},
         {1, 1, 1},
         "as above",
         {},
         {}},
        {"type change: bitmap to JPEG",
         true,
         [](uidriver::Script& s, int) { s.ChooseType(1); },
         {5, 4, 1},
         {1, 1, 1},
         "as above",
         {},
         {}},
        {"Compressed click",
         true,
         [](uidriver::Script& s, int) { s.Click(IDC_COMPRESSED); },
         {5, 3, 1},
         {1, 0, 1},
         "as for a depth click; the slider, now shown, paints: its NM_CUSTOMDRAW apply nothing",
         {},
         {}},
        {"slider page step (click beside the thumb)",
         false,
         [](uidriver::Script& s, int) { s.ClickSlider(IDC_COMPRESS_SLIDER, false); },
         {4, 1, 1},
         {2, 1, 0},
         "least: the scroll handler, its write of the percentage, that edit's handler; the steps "
         "run that handler twice (EN_UPDATE and EN_CHANGE) and apply the rules once for the "
         "slider's NM_RELEASEDCAPTURE; its NM_CUSTOMDRAW (a repaint) apply nothing",
         {},
         {}},
    };
    // The dialog used: 640 x 480 with the aspect link 4:3, 24 bit, compressed; bitmap, JPEG and
    // GIF, so that the template with the percentage is used; it opens on the bitmap type.
    const std::string filter = benchlists::HostFilter(3);
    std::vector<int> fileTypes = benchlists::FileTypes(3);
    CImageSaveExt dialog(640, 480, 24, 1, "bmp", "picture.bmp",
                         OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), fileTypes.data(),
                         NULL);
    dialog.SetAspectRatioFilter(4, 3);

    uidriver::Script script;
    Work before = {0, 0, 0};
    for (Action& a : actions) {
        const int times = a.once ? 1 : repeat;
        for (int i = 0; i < times; ++i) {
            script.Wait(kSettleMs);
            script.Do([&before](uidriver::Script& s) {
                g_dialogWindow = s.Child();
                g_notifications.clear();
                before = Read();
            });
            a.play(script, i);
            script.Wait(kSettleMs);
            script.Do([&before, &a](uidriver::Script&) {
                a.seen.push_back(Since(before));
                if (a.seen.size() == 1) a.notified = g_notifications;
            });
        }
    }
    script.Cancel();
    HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROC, OnSentMessage, NULL, ::GetCurrentThreadId());
    script.Start(60000);
    dialog.DoModal();
    if (hook != NULL) ::UnhookWindowsHookEx(hook);

    if (script.Failed()) {
        std::fprintf(stderr, "action_work_bench: the script failed: %s\n",
                     script.FailReason().c_str());
    }

    std::printf("### Work per user action, bench build of the dialog under Wine\n\n");
    std::printf(
        "CImageSaveExt, explorer style, 640 x 480 linked 4:3. Each cell: handler runs / "
        "edit writes / rule applications, from just before the action until the dialog "
        "has been idle for %d ms after it; an action played %d times in a row shows each "
        "distinct count. \"Steps\": what the dialog's own steps call for, one change "
        "notification per write as the platform sends it; \"least\": what the visible "
        "behaviour needs.\n\n",
        kSettleMs, repeat);
    std::printf(
        "| user action | counted | steps | least | of which | WM_NOTIFY reaching the dialog "
        "|\n|---|--:|--:|--:|---|---|\n");
    for (const Action& a : actions) {
        std::string counted;
        std::vector<Work> distinct;
        for (const Work& w : a.seen) {
            bool known = false;
            for (const Work& d : distinct) known = known || d == w;
            if (!known) distinct.push_back(w);
        }
        for (const Work& d : distinct) {
            if (!counted.empty()) counted += "; ";
            counted += Cell(d);
        }
        if (counted.empty()) counted = "(not played)";
        std::printf("| %s | %s | %s | %s | %s | %s |\n", a.name.c_str(), counted.c_str(),
                    Cell(a.steps).c_str(), Cell(a.least).c_str(), a.note.c_str(),
                    a.seen.empty() ? "" : Summary(a.notified).c_str());
    }
    return script.Failed() ? 1 : 0;
}
