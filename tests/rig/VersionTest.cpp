// The runner chooses the Windows version by the program's name; the dialog's style
// follows the version, so the test programs rely on this.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ProgramStem() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name(path);
    // With no separator, find_last_of gives npos, and adding 1 wraps to 0, so the whole name is
    // kept.
    name = name.substr(name.find_last_of("\\/") + 1);
    return name.substr(0, name.rfind('.'));
}

struct Expected {
    const char* suffix;
    DWORD platform;
    DWORD major;
    DWORD minor;
};

TEST(WineRunner, VersionFollowsProgramName) {
    // The first matching row wins, and the empty suffix matches any stem, so the default row must
    // stay last.
    const Expected table[] = {
        {"-win95", VER_PLATFORM_WIN32_WINDOWS, 4, 0},
        {"-nt40", VER_PLATFORM_WIN32_NT, 4, 0},
        {"-nt351", VER_PLATFORM_WIN32_NT, 3, 51},
        {"", VER_PLATFORM_WIN32_NT, 6, 1},  // the default: Windows 7
    };
    const std::string stem = ProgramStem();
    const Expected* expected = nullptr;
    for (const Expected& e : table) {
        const std::string suffix = e.suffix;
        // The size check keeps the unsigned subtraction below from wrapping: for "foo-nt40" and
        // "-nt40", 8 - 5 compares from index 3.
        if (stem.size() >= suffix.size() &&
            stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0) {
            expected = &e;
            break;
        }
    }
    ASSERT_NE(expected, nullptr);
    OSVERSIONINFOA info = {};
    // GetVersionExA reads this size to tell which structure it was given and fails if it is unset.
    info.dwOSVersionInfoSize = sizeof(info);
    // Five DWORDs and a 128-byte char array: 20 + 128.
    ASSERT_EQ(sizeof(info), 148u);
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwPlatformId, expected->platform) << stem;
    EXPECT_EQ(info.dwMajorVersion, expected->major) << stem;
    EXPECT_EQ(info.dwMinorVersion, expected->minor) << stem;
}

}  // namespace
