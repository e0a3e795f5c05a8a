// Which module supplies the library's templates and strings, seen from a host process: the tests lay out
// imagesave.dll, its class library, a small host (module_probe) and satellites in fresh folders, start the
// host there and read its report.

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "LibraryTexts.h"
#include "ProbeCheck.h"
#include "TestPaths.h"

namespace {

using probeio::Report;

constexpr DWORD kProbeBoundMs = 60000;  // a host that has not ended by then hangs

std::wstring Wide(const std::string& utf8) { return probeio::Widen(utf8, CP_UTF8); }

std::string Utf8(const std::wstring& text) { return probeio::Narrow(text, CP_UTF8); }

void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE h = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                ::DeleteFileW(path.c_str());
        } while (::FindNextFileW(h, &found));
        ::FindClose(h);
    }
    ::RemoveDirectoryW(folder.c_str());
}

// The environment of this process with PATH replaced, as a block for CreateProcessW.
std::vector<wchar_t> EnvironmentWithPath(const std::wstring& path) {
    std::vector<wchar_t> block;
    wchar_t* env = ::GetEnvironmentStringsW();
    for (const wchar_t* p = env; *p; p += wcslen(p) + 1) {
        if (_wcsnicmp(p, L"PATH=", 5) == 0) continue;
        block.insert(block.end(), p, p + wcslen(p) + 1);
    }
    ::FreeEnvironmentStringsW(env);
    std::wstring entry = L"PATH=" + path;
    block.insert(block.end(), entry.c_str(), entry.c_str() + entry.size() + 1);
    block.push_back(L'\0');
    return block;
}

const wchar_t kSystemPath[] = L"C:\\windows\\system32;C:\\windows";

class ResourceModuleChoice : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
        m_root = std::wstring(temp) + L"imagesave-module-" +
                 std::to_wstring(::GetCurrentProcessId()) + L"-" +
                 std::to_wstring(::GetTickCount());
        ASSERT_TRUE(::CreateDirectoryW(m_root.c_str(), NULL)) << Utf8(m_root);
        ASSERT_NE(INVALID_FILE_ATTRIBUTES,
                  ::GetFileAttributesA(restest::SampleSatellitePath().c_str()))
            << "the sample satellite is built: " << restest::SampleSatellitePath();
        ASSERT_NE(INVALID_FILE_ATTRIBUTES,
                  ::GetFileAttributesA(restest::TraceSatellitePath().c_str()))
            << "the tracing satellite is built: " << restest::TraceSatellitePath();
    }
    void TearDown() override {
        // In the long form: a test may leave folders deeper than MAX_PATH.
        if (!m_root.empty()) RemoveTree(L"\\\\?\\" + m_root);
    }

    // A folder below the test's own root (name may hold several levels).
    std::wstring Folder(const std::wstring& name) {
        std::wstring folder = m_root;
        size_t start = 0;
        for (;;) {
            size_t end = name.find(L'\\', start);
            folder += L"\\" + name.substr(start, end == std::wstring::npos ? std::wstring::npos
                                                                           : end - start);
            ::CreateDirectoryW(LongForm(folder).c_str(), NULL);
            if (end == std::wstring::npos) break;
            start = end + 1;
        }
        return folder;
    }
    // The form of a path that the platform takes at any length.
    static std::wstring LongForm(const std::wstring& path) {
        return path.size() < MAX_PATH - 20 ? path : L"\\\\?\\" + path;
    }

    static void Copy(const std::wstring& from, const std::wstring& folder, const wchar_t* asName) {
        std::wstring to = LongForm(folder + L"\\" + asName);
        ASSERT_TRUE(::CopyFileW(from.c_str(), to.c_str(), FALSE))
            << Utf8(from) << " -> " << Utf8(to);
    }
    // imagesave.dll and the libraries it needs.
    static void CopyLibraries(const std::wstring& folder) {
        for (const char* name : {"imagesave.dll", "afxlite.dll", "orvane.dll"}) {
            std::string from = restest::BesideProgram(name);
            if (std::string(name) == "orvane.dll" &&
                ::GetFileAttributesA(from.c_str()) == INVALID_FILE_ATTRIBUTES)
                continue;  // not every build of the library links the control library
            Copy(Wide(from), folder, Wide(name).c_str());
        }
    }
    static void CopyHost(const std::wstring& folder) {
        Copy(Wide(restest::BesideProgram("module_probe.exe")), folder, L"module_probe.exe");
    }
    static void CopySample(const std::wstring& folder) {
        Copy(Wide(restest::SampleSatellitePath()), folder, L"TavrinInt.dll");
    }
    static void CopyTracing(const std::wstring& folder) {
        Copy(Wide(restest::TraceSatellitePath()), folder, L"TavrinInt.dll");
    }

    // The library and the host in one folder "app", or apart in "lib" and "host": {the library's
    // folder, the host's}.
    std::pair<std::wstring, std::wstring> LayOut(bool hostApart) {
        std::wstring lib = Folder(hostApart ? L"lib" : L"app");
        std::wstring host = hostApart ? Folder(L"host") : lib;
        CopyLibraries(lib);
        CopyHost(host);
        return {lib, host};
    }

    // Starts program with arguments in folder current (PATH as given) and returns its report.
    static Report Run(const std::wstring& program, const std::wstring& arguments,
                      const std::wstring& current, const std::wstring& path = kSystemPath) {
        std::vector<wchar_t> environment = EnvironmentWithPath(path);
        return probeio::RunChecked(program, L"\"" + program + L"\" " + arguments, current,
                                   &environment, kProbeBoundMs);
    }
    // Runs the host laid out in folder with the given current folder and PATH.
    static Report RunHost(const std::wstring& folder, const std::wstring& current,
                          const std::wstring& path = kSystemPath,
                          const std::wstring& arguments = std::wstring()) {
        return Run(folder + L"\\module_probe.exe", arguments, current, path);
    }

    std::wstring m_root;
};

// Where the satellite lies decides which module serves: one row a layout of the library, the host
// and the satellites, and what the host then reports.
enum class Put { Nothing, Sample, Tracing };
enum class Current { LibraryFolder, Elsewhere };

struct PlacementRow {
    const char* name;
    bool
        hostApart;  // the host in a folder "host", the library in "lib" (and on PATH); else both in "app"
    Put besideLibrary;
    Put besideHost;   // with hostApart only
    Current current;  // the host's current folder (the host's own when it is apart)
    const wchar_t* arguments;
    std::map<std::string, std::string> report;  // the keys expected with their values
    const char* resourceFileEnds;               // the end of resource_file, or nullptr
    bool onlyItMapped;                          // resource_file is the one satellite mapped
};

class ResourceModulePlacement : public ResourceModuleChoice,
                                public ::testing::WithParamInterface<PlacementRow> {
protected:
    // Puts a satellite (or none) into folder.
    static void Lay(Put what, const std::wstring& folder) {
        if (what == Put::Sample) CopySample(folder);
        if (what == Put::Tracing) CopyTracing(folder);
    }
};

TEST_P(ResourceModulePlacement, DecidesTheResourceModule) {
    const PlacementRow& row = GetParam();
    const auto [lib, host] = LayOut(row.hostApart);
    Lay(row.besideLibrary, lib);
    if (row.hostApart) Lay(row.besideHost, host);
    const std::wstring current = row.hostApart                       ? host
                                 : row.current == Current::Elsewhere ? Folder(L"elsewhere")
                                                                     : lib;
    Report r =
        RunHost(host, current, row.hostApart ? lib : std::wstring(kSystemPath), row.arguments);
    for (const auto& expected : row.report)
        EXPECT_EQ(expected.second, r[expected.first]) << expected.first;
    if (row.resourceFileEnds != nullptr) {
        EXPECT_TRUE(restest::EndsWithNoCase(r["resource_file"], row.resourceFileEnds))
            << r["resource_file"];
    }
    if (row.onlyItMapped) {
        EXPECT_EQ(r["resource_file"], r["satellite_mapped"])
            << "the host folder's satellite is not mapped as well";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Placements, ResourceModulePlacement,
    ::testing::Values(
        // Registered once as an extension module (library_chain_entries).
        PlacementRow{"WithoutSatelliteTheLibraryServesItsOwnResources",
                     false,
                     Put::Nothing,
                     Put::Nothing,
                     Current::LibraryFolder,
                     L"",
                     {{"library_loaded", "1"},
                      {"resource_is_library", "1"},
                      {"satellite_mapped", ""},
                      {"string_3605", texts::kFileNameTooLong},
                      {"template_129_depth_text", texts::k256Color},
                      {"library_chain_entries", "1"}},
                     nullptr,
                     false},
        PlacementRow{"SatelliteBesideTheLibraryServesTheResources",
                     false,
                     Put::Sample,
                     Put::Nothing,
                     Current::Elsewhere,
                     L"",
                     {{"resource_is_library", "0"},
                      {"string_3605", texts::kGermanFileNameTooLong},
                      {"template_129_depth_text", texts::kGerman256Color}},
                     "\\app\\TavrinInt.dll",
                     false},
        // Mapped for its resources only; the trace works when it is loaded as code.
        PlacementRow{"SatelliteCodeNeverRuns",
                     false,
                     Put::Tracing,
                     Put::Nothing,
                     Current::LibraryFolder,
                     L"--run-satellite-code",
                     {{"resource_is_library", "0"},
                      {"string_3605", texts::kGermanFileNameTooLong},
                      {"satellite_code_ran", "0"},
                      {"satellite_code_ran_when_loaded_as_code", "1"}},
                     nullptr,
                     false},
        PlacementRow{"SatelliteBesideTheHostIsUsedWhenTheLibraryFolderHasNone",
                     true,
                     Put::Nothing,
                     Put::Sample,
                     Current::LibraryFolder,
                     L"",
                     {{"library_loaded", "1"},
                      {"resource_is_library", "0"},
                      {"string_3605", texts::kGermanFileNameTooLong}},
                     "\\host\\TavrinInt.dll",
                     false},
        PlacementRow{"TheLibraryFolderComesBeforeTheHostFolder",
                     true,
                     Put::Sample,
                     Put::Tracing,
                     Current::LibraryFolder,
                     L"",
                     {{"resource_is_library", "0"}},
                     "\\lib\\TavrinInt.dll",
                     true}),
    [](const ::testing::TestParamInfo<PlacementRow>& i) { return std::string(i.param.name); });

// A TavrinInt.dll anywhere but beside the library or the host is never taken, nor is a file beside the
// library that is no library at all.
TEST_F(ResourceModuleChoice, NoOtherSatelliteIsTaken) {
    const struct {
        const char* name;
        bool inCurrentFolder;
        bool onPath;
        bool brokenBesideLibrary;
    } cases[] = {
        {"in the current folder", true, false, false},
        {"in a folder on PATH", false, true, false},
        {"not a library", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring app = LayOut(false).first;
        const std::wstring other = Folder(L"other");
        if (c.inCurrentFolder || c.onPath) CopyTracing(other);
        if (c.brokenBesideLibrary) {
            std::wstring file = app + L"\\TavrinInt.dll";
            HANDLE f = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
            ASSERT_NE(INVALID_HANDLE_VALUE, f);
            DWORD written = 0;
            ::WriteFile(f, "MZ not a library", 16, &written, NULL);
            ::CloseHandle(f);
        }
        std::wstring path = c.onPath ? other + L";" + kSystemPath : std::wstring(kSystemPath);
        Report r = RunHost(app, c.inCurrentFolder ? other : app, path);
        EXPECT_EQ("1", r["library_loaded"]);
        EXPECT_EQ("1", r["resource_is_library"]);
        EXPECT_EQ("", r["satellite_mapped"]);
        EXPECT_EQ("0", r["satellite_code_ran"]);
        EXPECT_EQ(texts::kFileNameTooLong, r["string_3605"]);
        RemoveTree(app);
        RemoveTree(other);
    }
}

// A satellite that lacks a template or a string of the dialogs is let go: the next place is tried, and
// without a complete satellite the library's own resources serve.
TEST_F(ResourceModuleChoice, OnlyACompleteSatelliteIsTaken) {
    const struct {
        const char* name;
        const char* satellite;  // the incomplete satellite beside the library
        bool completeBesideHost;
    } cases[] = {
        {"without the templates 134 and 135", "NoExtendedTemplates", false},
        {"without the strings 3635 and 3636", "NoWarningStrings", false},
        {"incomplete beside the library, complete beside the host", "NoExtendedTemplates", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [lib, host] = LayOut(true);
        Copy(Wide(restest::IncompleteSatellitePath(c.satellite)), lib, L"TavrinInt.dll");
        if (c.completeBesideHost) CopySample(host);
        Report r = RunHost(host, host, lib);
        EXPECT_EQ("1", r["library_loaded"]);
        if (c.completeBesideHost) {
            EXPECT_EQ("0", r["resource_is_library"]);
            EXPECT_TRUE(restest::EndsWithNoCase(r["resource_file"], "\\host\\TavrinInt.dll"))
                << r["resource_file"];
            EXPECT_EQ(r["resource_file"], r["satellite_mapped"]) << "the incomplete one is let go";
            EXPECT_EQ(texts::kGermanFileNameTooLong, r["string_3605"]);
        } else {
            EXPECT_EQ("1", r["resource_is_library"]);
            EXPECT_EQ("", r["satellite_mapped"]) << "the incomplete one is let go";
            EXPECT_EQ(texts::kFileNameTooLong, r["string_3605"]);
            EXPECT_EQ(texts::k256Color, r["template_129_depth_text"]);
        }
        RemoveTree(host);
        RemoveTree(lib);
    }
}

TEST_F(ResourceModuleChoice, ThreadAttachAndDetachChangeNothing) {
    std::wstring app = Folder(L"app");
    CopyLibraries(app);
    CopyHost(app);
    CopySample(app);
    Report r = RunHost(app, app);
    EXPECT_EQ("0", r["resource_is_library"]);
    EXPECT_EQ("1", r["resource_same_after_threads"]);
    EXPECT_EQ("1", r["library_chain_entries_after_threads"]) << "no second registration";
}

TEST_F(ResourceModuleChoice, UnloadingTheLibraryLeavesTheSatelliteLoaded) {
    std::wstring app = Folder(L"app");
    CopyLibraries(app);
    CopySample(app);
    Copy(Wide(restest::BesideProgram("unload_probe.exe")), app, L"unload_probe.exe");
    Report r = Run(app + L"\\unload_probe.exe", L"\"" + app + L"\\imagesave.dll\"", app);
    EXPECT_EQ("1", r["library_loaded"]);
    EXPECT_TRUE(restest::EndsWithNoCase(r["satellite_mapped_while_loaded"], "\\app\\TavrinInt.dll"))
        << r["satellite_mapped_while_loaded"];
    EXPECT_EQ("1", r["library_freed"]);
    EXPECT_EQ("1", r["library_gone"]);
    EXPECT_EQ(r["satellite_mapped_while_loaded"], r["satellite_mapped_after_unload"]);
}

// Folders whose names the ANSI code page cannot hold, and paths longer than MAX_PATH (the host loads the
// library by its full path here: programs do not start from such long paths).
TEST_F(ResourceModuleChoice, LibraryInAnyFolder) {
    std::wstring host = Folder(L"host");
    Copy(Wide(restest::BesideProgram("unload_probe.exe")), host, L"unload_probe.exe");
    auto runFrom = [&](const std::wstring& lib) {
        CopyLibraries(lib);
        CopySample(lib);
        Report r = Run(host + L"\\unload_probe.exe",
                       L"\"" + LongForm(lib + L"\\imagesave.dll") + L"\"", host);
        EXPECT_EQ("1", r["library_loaded"]) << "error " << r["error"];
        EXPECT_EQ("1", r["library_freed"]);
        return r;
    };
    {
        SCOPED_TRACE("a name outside the ANSI code page");
        std::wstring lib = Folder(L"Bilder \x8868\x793A \x0434\x0430");
        Report r = runFrom(lib);
        std::string tail = Utf8(lib.substr(lib.find_last_of(L'\\'))) + "\\TavrinInt.dll";
        EXPECT_TRUE(restest::EndsWithNoCase(r["satellite_mapped_while_loaded"], tail))
            << r["satellite_mapped_while_loaded"] << " (library " << r["library_file"] << ")";
    }
    {
        // Wine 8 maps no data file at such a length, so the library's own resources serve; what matters
        // is that a path of any length is handled without harm.
        SCOPED_TRACE("a path longer than MAX_PATH");
        std::wstring deep;
        for (int i = 0; i < 6; ++i)
            deep += std::wstring(i ? L"\\" : L"") + L"a-rather-long-folder-name-for-the-path-" +
                    std::to_wstring(i);
        std::wstring lib = Folder(deep);
        ASSERT_GT(lib.size() + 14, static_cast<size_t>(MAX_PATH));
        Report r = runFrom(lib);
        EXPECT_EQ("1", r["library_gone"]);
    }
}

}  // namespace
