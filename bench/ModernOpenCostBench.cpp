// What opening imagesavew.dll's modern dialog costs a host, against the plain modern save dialog
// (IFileSaveDialog) with the same customisations and no rules.
//
//   modern_open_cost_bench [--runs N] [--traced N] [--sizes 3,50,500]
//
// For each size of filter list, ImageSaveShowDialog and the plain IFileSaveDialog (same filters,
// type index, initial name, folder, default extension, options and owner, an event sink of its own
// that passes everything on) are opened in turn in this one process, N times each after one
// warm-up opening of each: the plain dialog without controls, with the same controls
// (IFileDialogCustomize: the same group, texts, edit boxes, combo box and its items, check
// buttons, added in the same order), and with those controls put into the state the image dialog
// opens in by plain calls made once before Show. Then openings of the bench build
// (imagesavew_bench.dll, loaded here) that count the DLL's own work in an opening, and a few
// openings of each with hooks that count windows and messages (which the hooks slow down, so
// neither is timed for the result).
// An opening is timed from the call to the first time the dialog's modal loop finds its queue
// empty, which the dialog manager reports to the owner with WM_ENTERIDLE (Wine's modern dialog
// is a modal dialog box owned by the host): the dialog is set up, shown and waiting for input.
// The owner then posts WM_COMMAND IDCANCEL to the dialog, as its Cancel button sends, the same
// for every subject. Prints Markdown tables of the medians.
#undef _WIN32_IE
#define _WIN32_IE 0x0700

#include <windows.h>
#include <shobjidl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <imagesavew.h>

#include "BenchLists.h"
#include "FileDialogSink.h"
#include "ImageSaveRules.h"
#include "ImageSaveWCounters.h"
#include "ImageSaveWIds.h"
#include "OpeningHarness.h"

namespace {

using benchlists::Median;
using benchlists::Quantile;
using opening::Ms;
using opening::Now;
using opening::Spread;
using opening::Tracing;

// ---- One opening -----------------------------------------------------------------------------

struct Marks : opening::Counts {
    LONGLONG start;           // the call
    LONGLONG shown;           // the plain dialog's Show is called (its setup done)
    LONGLONG typeChange;      // the plain dialog's first OnTypeChange (the dialog's window exists)
    ImageSaveWCounters work;  // the bench build's counts over the opening
    int round;  // the round of the alternation it was opened in
};

Marks g_marks;

// Every opening has its own failsafe.
void BeginOpening() {
    g_marks = Marks{};
    opening::Begin(g_marks);
}

void EndOpening() { opening::End(); }

// ---- The host's data -------------------------------------------------------------------------

const wchar_t kFileName[] = L"picture.jpg";
const wchar_t kDefExt[] = L"jpg";
const int kWidth = 640, kHeight = 480, kDepth = 24, kPercent = 100;
const bool kCompressed = true;

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// The host's filter list of `count` entries as benchlists::HostFilter has it (bitmap, JPEG, GIF,
// then others), in UTF-16; the names and patterns stay alive in the vectors.
struct Filters {
    std::vector<std::wstring> names, specs;
    std::vector<IMAGESAVE_FILTER> image;
    std::vector<COMDLG_FILTERSPEC> plain;
    explicit Filters(int count) {
        const std::string host = benchlists::HostFilter(count);
        const std::vector<int> codes = benchlists::FileTypes(count);
        std::size_t at = 0;
        for (int i = 0; i < count; ++i) {
            const std::size_t bar = host.find('|', at);
            const std::size_t bar2 = host.find('|', bar + 1);
            names.push_back(Wide(host.substr(at, bar - at)));
            specs.push_back(Wide(host.substr(bar + 1, bar2 - bar - 1)));
            at = bar2 + 1;
        }
        for (int i = 0; i < count; ++i) {
            image.push_back(IMAGESAVE_FILTER{names[i].c_str(), specs[i].c_str(), codes[i]});
            plain.push_back(COMDLG_FILTERSPEC{names[i].c_str(), specs[i].c_str()});
        }
    }
};

struct Setup {
    HWND host;
    std::wstring folder;
    std::unique_ptr<Filters> filters;
};

// ---- The image dialog ------------------------------------------------------------------------

typedef HRESULT(WINAPI* ShowFn)(const IMAGESAVE_OPTIONS*, IMAGESAVE_RESULT*);

Marks OpenImageSave(const Setup& s, ShowFn show, ImageSaveWCounters* counters) {
    BeginOpening();
    const ImageSaveWCounters before = counters != NULL ? *counters : ImageSaveWCounters{};
    g_marks.start = Now();
    IMAGESAVE_OPTIONS o;
    ZeroMemory(&o, sizeof o);
    o.cbSize = sizeof o;
    o.hwndOwner = s.host;
    o.pFilters = s.filters->image.data();
    o.nFilters = static_cast<UINT>(s.filters->image.size());
    o.nFilterIndex = 2;  // the JPEG entry
    o.pszFolder = s.folder.c_str();
    o.pszFileName = kFileName;
    o.pszDefaultExtension = kDefExt;
    o.dwFlags = IMAGESAVE_OVERWRITE_PROMPT;
    o.nWidth = kWidth;
    o.nHeight = kHeight;
    o.nBitDepth = kDepth;
    o.bCompressed = kCompressed ? TRUE : FALSE;
    o.nCompressPercent = kPercent;
    IMAGESAVE_RESULT r;
    ZeroMemory(&r, sizeof r);
    r.cbSize = sizeof r;
    show(&o, &r);
    if (r.pszPath != NULL) ::CoTaskMemFree(r.pszPath);
    if (counters != NULL) {
        const ImageSaveWCounters& c = *counters;
        g_marks.work = {c.handlerRuns - before.handlerRuns,
                        c.controlWrites - before.controlWrites,
                        c.ruleRuns - before.ruleRuns,
                        c.timerTicks - before.timerTicks,
                        c.reads - before.reads,
                        c.ruleTicks - before.ruleTicks,
                        c.timerTime - before.timerTime};
    }
    EndOpening();
    return g_marks;
}

// ---- The plain dialog ------------------------------------------------------------------------

// Passes everything on; notes the first OnTypeChange (which Show sends once the dialog's window
// exists).
class PassThrough final : public imagesavew::FileDialogSink {
public:
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
    STDMETHODIMP_(ULONG) Release() override { return --refs_; }  // lives on the stack
    STDMETHODIMP OnTypeChange(IFileDialog*) override {
        if (g_marks.typeChange == 0) g_marks.typeChange = Now();
        return S_OK;
    }

private:
    ULONG refs_ = 1;
};

// The image dialog's controls, with its English texts, ids and initial values, in its order.
void AddControls(IFileDialogCustomize* c) {
    static const wchar_t* const kDepthTexts[4] = {L"256 Color (8 bit)", L"High Color (16 bit)",
                                                  L"True Color (24 bit)", L"True Color (32 bit)"};
    static const DWORD kDepths[4] = {8, 16, 24, 32};
    c->AddText(IDC_W_GROUP, L"Image Attributes");
    c->StartVisualGroup(IDC_W_WIDTH_LABEL, L"Image &Width:");
    c->AddEditBox(IDC_W_WIDTH, std::to_wstring(kWidth).c_str());
    c->EndVisualGroup();
    c->StartVisualGroup(IDC_W_HEIGHT_LABEL, L"Image H&eight:");
    c->AddEditBox(IDC_W_HEIGHT, std::to_wstring(kHeight).c_str());
    c->EndVisualGroup();
    c->StartVisualGroup(IDC_W_DEPTH_LABEL, L"Color &Depth:");
    c->AddComboBox(IDC_W_DEPTH);
    for (int i = 0; i < 4; ++i) c->AddControlItem(IDC_W_DEPTH, kDepths[i], kDepthTexts[i]);
    c->SetSelectedControlItem(IDC_W_DEPTH, kDepth);
    c->EndVisualGroup();
    c->AddCheckButton(IDC_W_COMPRESSED, L"&Compressed", kCompressed ? TRUE : FALSE);
    c->StartVisualGroup(IDC_W_COMPRESS_LABEL, L"Com&press To:");
    c->AddEditBox(IDC_W_PERCENT, std::to_wstring(kPercent).c_str());
    c->AddText(IDC_W_PERCENT_LABEL, L"Percent");
    c->EndVisualGroup();
    c->AddCheckButton(IDC_W_TRANSPARENT, L"T&ransparent", FALSE);
}

// The opening state of the image dialog on the JPEG entry, as plain calls: the controls whose
// state differs from an added control's (enabled and visible), found once from the file-type
// rule's result for the JPEG code, 24 bit, Compressed.
struct StateCall {
    DWORD control;
    DWORD item;  // 0: the control itself
    CDCONTROLSTATEF state;
};
std::vector<StateCall> g_openingState;

void FindOpeningState() {
    imagesave::CheckStates before{};
    before.checked[2] = true;  // 24 bit
    before.checked[imagesave::kCompressed] = kCompressed;
    const int code = benchlists::FileTypes(3)[1];
    const imagesave::RuleResult rule = imagesave::FileTypeRule(true, code, before);
    const bool active = imagesave::IsActive(true, code);
    const CDCONTROLSTATEF shownDisabled = CDCS_VISIBLE;
    if (!rule.sizeEnabled) {
        for (DWORD id : {IDC_W_WIDTH_LABEL, IDC_W_WIDTH, IDC_W_HEIGHT_LABEL, IDC_W_HEIGHT})
            g_openingState.push_back({id, 0, shownDisabled});
    }
    static const DWORD kDepths[4] = {8, 16, 24, 32};
    for (int i = 0; i < 4; ++i) {
        if (active && !rule.enabled[i])
            g_openingState.push_back({IDC_W_DEPTH, kDepths[i], CDCS_INACTIVE});
    }
    if (!active) {
        g_openingState.push_back({IDC_W_DEPTH_LABEL, 0, shownDisabled});
        g_openingState.push_back({IDC_W_DEPTH, 0, shownDisabled});
    }
    if (!rule.enabled[imagesave::kCompressed])
        g_openingState.push_back({IDC_W_COMPRESSED, 0, shownDisabled});
    if (!rule.percentGroupOn) {
        for (DWORD id : {IDC_W_COMPRESS_LABEL, IDC_W_PERCENT, IDC_W_PERCENT_LABEL})
            g_openingState.push_back({id, 0, CDCS_INACTIVE});
    }
    if (!rule.transparentEnabled) g_openingState.push_back({IDC_W_TRANSPARENT, 0, shownDisabled});
}

enum class Plain { NoControls, Controls, OpeningState };

Marks OpenPlain(const Setup& s, Plain kind) {
    BeginOpening();
    g_marks.start = Now();
    PassThrough events;
    IFileSaveDialog* dlg = NULL;
    if (SUCCEEDED(::CoCreateInstance(CLSID_FileSaveDialog, NULL, CLSCTX_INPROC_SERVER,
                                     IID_IFileSaveDialog, reinterpret_cast<void**>(&dlg)))) {
        FILEOPENDIALOGOPTIONS flags = 0;
        dlg->GetOptions(&flags);
        dlg->SetOptions(flags | FOS_FORCEFILESYSTEM | FOS_OVERWRITEPROMPT);
        dlg->SetFileTypes(static_cast<UINT>(s.filters->plain.size()), s.filters->plain.data());
        dlg->SetFileTypeIndex(2);
        dlg->SetFileName(kFileName);
        dlg->SetDefaultExtension(kDefExt);
        IShellItem* folder = NULL;
        if (SUCCEEDED(::SHCreateItemFromParsingName(s.folder.c_str(), NULL, IID_IShellItem,
                                                    reinterpret_cast<void**>(&folder)))) {
            dlg->SetFolder(folder);
            folder->Release();
        }
        if (kind != Plain::NoControls) {
            IFileDialogCustomize* c = NULL;
            if (SUCCEEDED(
                    dlg->QueryInterface(IID_IFileDialogCustomize, reinterpret_cast<void**>(&c)))) {
                AddControls(c);
                if (kind == Plain::OpeningState) {
                    for (const StateCall& call : g_openingState) {
                        if (call.item != 0) {
                            c->SetControlItemState(call.control, call.item, call.state);
                        } else {
                            c->SetControlState(call.control, call.state);
                        }
                    }
                }
                c->Release();
            }
        }
        DWORD cookie = 0;
        const bool advised = SUCCEEDED(dlg->Advise(&events, &cookie));
        g_marks.shown = Now();
        dlg->Show(s.host);
        if (advised) dlg->Unadvise(cookie);
        dlg->Release();
    }
    EndOpening();
    return g_marks;
}

// ---- Statistics and output -------------------------------------------------------------------

struct Series {
    std::vector<Marks> timed, traced;
    int failed = 0;
    void Add(const Marks& m, bool tracedRun) {
        if (m.timedOut || m.ready == 0) {
            ++failed;
            return;
        }
        (tracedRun ? traced : timed).push_back(m);
    }
    std::vector<double> Open() const {
        std::vector<double> v;
        for (const Marks& m : timed) v.push_back(Ms(m.start, m.ready));
        return v;
    }
    const Marks* InRound(int round) const {
        for (const Marks& m : timed) {
            if (m.round == round) return &m;
        }
        return nullptr;
    }
    template <typename F>
    std::vector<double> Of(const std::vector<Marks>& marks, F f) const {
        std::vector<double> v;
        for (const Marks& m : marks) v.push_back(f(m));
        return v;
    }
};

struct Row {
    int filters;
    Series image, plain, plainControls, plainState, bench;
};

std::wstring MakeFolder() {
    wchar_t temp[MAX_PATH];
    DWORD n = ::GetTempPathW(MAX_PATH, temp);
    std::wstring folder = (n > 0 && n < MAX_PATH) ? std::wstring(temp) : std::wstring(L"C:\\");
    folder += L"imagesavew-bench";
    ::CreateDirectoryW(folder.c_str(), NULL);
    for (int i = 0; i < 20; ++i) {
        wchar_t name[32];
        std::swprintf(name, 32, L"\\image%02d.%ls", i, i % 2 ? L"jpg" : L"bmp");
        HANDLE h = ::CreateFileW((folder + name).c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, NULL);
        if (h != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            ::WriteFile(h, "BM", 2, &written, NULL);
            ::CloseHandle(h);
        }
    }
    return folder;
}

double Ratio(double a, double b) { return b > 0 ? a / b : 0.0; }

// The median over the rounds of the ratio of two openings of the same round (taken one right
// after the other, so that a change of the machine's load between rounds drops out).
double PairedRatio(const Series& a, const Series& b, int rounds) {
    std::vector<double> v;
    for (int r = 0; r < rounds; ++r) {
        const Marks* x = a.InRound(r);
        const Marks* y = b.InRound(r);
        if (x != nullptr && y != nullptr)
            v.push_back(Ratio(Ms(x->start, x->ready), Ms(y->start, y->ready)));
    }
    return Median(v);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 31;
    int traced = 9;
    std::vector<int> sizes = {3, 50, 500};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--traced") == 0 && i + 1 < argc) {
            traced = std::max(0, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--sizes") == 0 && i + 1 < argc) {
            sizes = opening::ParseSizes(argv[++i]);
        } else {
            std::fprintf(
                stderr,
                "usage: modern_open_cost_bench [--runs N] [--traced N] [--sizes 3,50,500]\n");
            return 2;
        }
    }

    opening::Calibrate();
    if (FAILED(::CoInitializeEx(NULL, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
        std::fprintf(stderr, "modern_open_cost_bench: no COM\n");
        return 1;
    }

    // The bench build, for the counts of the DLL's own work in an opening.
    HMODULE benchDll = ::LoadLibraryW(L"imagesavew_bench.dll");
    ShowFn benchShow = benchDll != NULL ? reinterpret_cast<ShowFn>(reinterpret_cast<void*>(
                                              ::GetProcAddress(benchDll, "ImageSaveShowDialog")))
                                        : NULL;
    ImageSaveWBenchCountersFn countersFn =
        benchDll != NULL ? reinterpret_cast<ImageSaveWBenchCountersFn>(reinterpret_cast<void*>(
                               ::GetProcAddress(benchDll, "ImageSaveWBenchCounters")))
                         : NULL;
    ImageSaveWCounters* counters = countersFn != NULL ? countersFn() : NULL;
    if (benchShow == NULL || counters == NULL) {
        std::fprintf(stderr, "modern_open_cost_bench: imagesavew_bench.dll not usable\n");
        return 1;
    }
    FindOpeningState();

    Setup setup;
    setup.host = opening::CreateHost(L"ImageSaveWBenchHost");
    if (setup.host == NULL) {
        std::fprintf(stderr, "modern_open_cost_bench: no host window\n");
        return 1;
    }
    setup.folder = MakeFolder();

    std::vector<Row> rows;
    for (int filters : sizes) {
        setup.filters.reset(new Filters(filters));
        Row row;
        row.filters = filters;
        // One warm-up opening of each, then in turn, the order rotating from one round to the
        // next; the bench build's and the traced openings come last.
        OpenImageSave(setup, ImageSaveShowDialog, NULL);
        OpenImageSave(setup, benchShow, counters);
        OpenPlain(setup, Plain::NoControls);
        OpenPlain(setup, Plain::Controls);
        OpenPlain(setup, Plain::OpeningState);
        for (int r = 0; r < runs; ++r) {
            for (int k = 0; k < 4; ++k) {
                Marks m;
                Series* into;
                switch ((r + k) % 4) {
                case 0:
                    m = OpenImageSave(setup, ImageSaveShowDialog, NULL);
                    into = &row.image;
                    break;
                case 1:
                    m = OpenPlain(setup, Plain::NoControls);
                    into = &row.plain;
                    break;
                case 2:
                    m = OpenPlain(setup, Plain::Controls);
                    into = &row.plainControls;
                    break;
                default:
                    m = OpenPlain(setup, Plain::OpeningState);
                    into = &row.plainState;
                    break;
                }
                m.round = r;
                into->Add(m, false);
            }
        }
        const int benchRuns = std::max(3, runs / 3);
        for (int r = 0; r < benchRuns; ++r)
            row.bench.Add(OpenImageSave(setup, benchShow, counters), false);
        for (int r = 0; r < traced; ++r) {
            Tracing tracing;
            row.image.Add(OpenImageSave(setup, ImageSaveShowDialog, NULL), true);
            row.plain.Add(OpenPlain(setup, Plain::NoControls), true);
            row.plainControls.Add(OpenPlain(setup, Plain::Controls), true);
            row.plainState.Add(OpenPlain(setup, Plain::OpeningState), true);
        }
        rows.push_back(std::move(row));
        std::fprintf(stderr, "modern_open_cost_bench: %d filters done\n", filters);
    }
    ::DestroyWindow(setup.host);

    std::printf("### Opening the modern dialog, under Wine\n\n");
    std::printf(
        "Medians of %d openings each, taken in turn in one process, after one warm-up opening "
        "of each; milliseconds from the call to the first idle of the dialog's modal loop "
        "(WM_ENTERIDLE to the owner: set up, shown, waiting for input), then closed by "
        "WM_COMMAND IDCANCEL posted to the dialog. ImageSaveShowDialog against the plain "
        "IFileSaveDialog with the same filters, type (JPEG), name, folder, default extension, "
        "options, owner and an event sink that passes everything on: without controls, with "
        "the same controls (IFileDialogCustomize, the image dialog's texts and initial values, "
        "no rules), and with those controls in the state the image dialog opens in, set by %d "
        "plain calls before Show. In brackets after each ratio of the medians: the median "
        "over the rounds of the ratio of the two openings of one round (the four openings of "
        "a round follow one another, so a change of the machine's load between rounds drops "
        "out of it).\n\n",
        runs, static_cast<int>(g_openingState.size()));
    std::printf(
        "| filters | ImageSaveShowDialog, ms (quartiles) | IFileSaveDialog, ms (quartiles) | "
        "ratio (paired) | IFileSaveDialog with the same controls, ms (quartiles) | ratio to it "
        "(paired) | "
        "the same controls in the opening state, ms (quartiles) | ratio to it (paired) |\n"
        "|--:|--:|--:|--:|--:|--:|--:|--:|\n");
    for (const Row& row : rows) {
        const double image = Median(row.image.Open());
        std::printf("| %d | %s | %s | %.3f (%.3f) | %s | %.3f (%.3f) | %s | %.3f (%.3f) |\n",
                    row.filters, Spread(row.image.Open()).c_str(), Spread(row.plain.Open()).c_str(),
                    Ratio(image, Median(row.plain.Open())), PairedRatio(row.image, row.plain, runs),
                    Spread(row.plainControls.Open()).c_str(),
                    Ratio(image, Median(row.plainControls.Open())),
                    PairedRatio(row.image, row.plainControls, runs),
                    Spread(row.plainState.Open()).c_str(),
                    Ratio(image, Median(row.plainState.Open())),
                    PairedRatio(row.image, row.plainState, runs));
    }

    std::printf(
        "\nWhere the time goes: for the plain dialogs, medians of the same openings, ms, from the "
        "call to Show (the setup: filters, name, folder, controls), from Show to the first "
        "OnTypeChange (the dialog's window made) and from there to the first idle. For "
        "ImageSaveShowDialog, %d more openings of the bench build (imagesavew_bench.dll, the "
        "same sources with the work counters): its whole opening (ms), its rule runs and the "
        "time in them, its event-handler runs, control writes and watch-timer runs until the "
        "first idle.\n\n",
        std::max(3, runs / 3));
    std::printf(
        "| filters | dialog | setup | Show to OnTypeChange | to the first idle |\n"
        "|--:|---|--:|--:|--:|\n");
    for (const Row& row : rows) {
        const Series* plains[3] = {&row.plain, &row.plainControls, &row.plainState};
        const char* names[3] = {"IFileSaveDialog", "IFileSaveDialog, the same controls",
                                "the same controls in the opening state"};
        for (int k = 0; k < 3; ++k) {
            const Series& s = *plains[k];
            if (s.timed.empty()) continue;
            std::printf(
                "| %d | %s | %.2f | %.2f | %.2f |\n", row.filters, names[k],
                Median(s.Of(s.timed, [](const Marks& m) { return Ms(m.start, m.shown); })),
                Median(s.Of(s.timed, [](const Marks& m) { return Ms(m.shown, m.typeChange); })),
                Median(s.Of(s.timed, [](const Marks& m) { return Ms(m.typeChange, m.ready); })));
        }
    }
    std::printf(
        "\n| filters | bench build opening, ms | rule runs | in the rules, ms | handler runs | "
        "control writes | watch-timer runs | in the timer, ms |\n"
        "|--:|--:|--:|--:|--:|--:|--:|--:|\n");
    for (const Row& row : rows) {
        const Series& s = row.bench;
        if (s.timed.empty()) continue;
        std::printf(
            "| %d | %.1f | %.0f | %.3f | %.0f | %.0f | %.0f | %.3f |\n", row.filters,
            Median(s.Open()),
            Median(s.Of(s.timed, [](const Marks& m) { return double(m.work.ruleRuns); })),
            Median(s.Of(s.timed, [](const Marks& m) { return m.work.ruleTicks / opening::TicksPerMs(); })),
            Median(s.Of(s.timed, [](const Marks& m) { return double(m.work.handlerRuns); })),
            Median(s.Of(s.timed, [](const Marks& m) { return double(m.work.controlWrites); })),
            Median(s.Of(s.timed, [](const Marks& m) { return double(m.work.timerTicks); })),
            Median(s.Of(s.timed, [](const Marks& m) { return m.work.timerTime / opening::TicksPerMs(); })));
    }

    if (traced > 0) {
        std::printf(
            "\nWhat an opening does: medians of %d more openings of each, with hooks that count "
            "the windows created, the messages sent to window procedures and the messages taken "
            "from the queue.\n\n",
            traced);
        std::printf(
            "| filters | dialog | windows created | messages sent | messages taken |\n"
            "|--:|---|--:|--:|--:|\n");
        for (const Row& row : rows) {
            const Series* all[4] = {&row.image, &row.plain, &row.plainControls, &row.plainState};
            const char* names[4] = {"ImageSaveShowDialog", "IFileSaveDialog",
                                    "IFileSaveDialog, the same controls",
                                    "the same controls in the opening state"};
            for (int k = 0; k < 4; ++k) {
                const Series& s = *all[k];
                if (s.traced.empty()) continue;
                std::printf(
                    "| %d | %s | %.0f | %.0f | %.0f |\n", row.filters, names[k],
                    Median(s.Of(s.traced, [](const Marks& m) { return double(m.windows); })),
                    Median(s.Of(s.traced, [](const Marks& m) { return double(m.sent); })),
                    Median(s.Of(s.traced, [](const Marks& m) { return double(m.retrieved); })));
            }
        }
    }

    int failed = 0;
    for (const Row& row : rows) {
        failed += row.image.failed + row.plain.failed + row.plainControls.failed +
                  row.plainState.failed + row.bench.failed;
    }
    if (failed > 0) {
        std::printf("\n%d opening(s) never reached an idle dialog and are left out.\n", failed);
    }
    ::FreeLibrary(benchDll);
    ::CoUninitialize();
    return 0;
}
