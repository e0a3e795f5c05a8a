// Names with dots on the real dialog: the name table of the kit (tests/kit/NameRows.h), with the
// table's extension registered for the run. A type change keeps a '.' of the name itself and
// gives the name the type's extension, in the place of a real one; a confirmed name without an
// extension gets the chosen type's, whether the host gave a default extension (which Wine's
// dialog needs to append one itself) or not, and the record's offsets and the file title describe
// the name stored.
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>

#include "NameRows.h"
#include "ReactsSupport.h"
#include "RegisteredExtension.h"

namespace {

using dialogtest::ExplorerStyle;
using dialogtest::RunDialog;
using dialogtest::SamePath;
using reacts::Ext;
using uidriver::Script;

// The table's codes, as the dialog takes them.
int* NameCodes() {
    static int codes[std::size(kit::kNameCodes)];
    std::copy(std::begin(kit::kNameCodes), std::end(kit::kNameCodes), codes);
    return codes;
}

template <class T>
class ReactsNames : public ::testing::Test {};
TYPED_TEST_SUITE(ReactsNames, reacts::DialogClasses);

TYPED_TEST(ReactsNames, TypeChangeKeepsTheNameAndGivesItTheTypesExtension) {
    const kit::RegisteredExtension registered(kit::kRegisteredExtension);
    ASSERT_TRUE(registered.Registered());
    const std::string folder = dialogtest::TempFolder();
    TypeParam dlg(640, 480, 24, 0, NULL, (folder + "\\picture.bmp").c_str(), OFN_HIDEREADONLY,
                  kit::kNameFilters, NameCodes());
    Script s;
    for (const kit::NameRow& row : kit::kNameRows) {
        s.ChooseType(kit::kNameBitmap).SetFileName(folder + "\\" + row.name);
        s.ChooseType(kit::kNameJpeg).Do([row, folder](Script& sc) {
            SCOPED_TRACE(row.name);
            // The old-style dialog puts the new type's pattern into its field first.
            EXPECT_EQ(sc.Text(::GetDlgCtrlID(sc.FileNameField())),
                      ExplorerStyle() ? folder + "\\" + row.changed : std::string(".jpg"));
        });
    }
    s.Cancel();
    EXPECT_EQ(RunDialog(dlg, s), IDCANCEL);
}

TYPED_TEST(ReactsNames, ConfirmedNameGetsTheTypesExtension) {
    const kit::RegisteredExtension registered(kit::kRegisteredExtension);
    ASSERT_TRUE(registered.Registered());
    const std::string folder = dialogtest::TempFolder();
    ::CreateDirectoryA((folder + "\\" + kit::kDottedFolder).c_str(), NULL);
    // The host's default extension makes no difference: the classes' are the same for both.
    const bool plain = std::is_same<TypeParam, reacts::Plain>::value;
    for (const char* hostExtension : {static_cast<const char*>(NULL), "bmp"}) {
        if (plain && hostExtension != NULL) continue;
        for (const kit::NameRow& row : kit::kNameRows) {
            SCOPED_TRACE(std::string(row.name) + ", host's default extension " +
                         (hostExtension != NULL ? hostExtension : "none"));
            const std::string stored = folder + "\\" + row.saved;
            ::DeleteFileA(stored.c_str());
            // The host's initial name opens the dialog on JPEG.
            TypeParam dlg(640, 480, 24, 0, hostExtension, (folder + "\\picture.jpg").c_str(),
                          OFN_HIDEREADONLY, kit::kNameFilters, NameCodes());
            Script s;
            s.SetFileName(folder + "\\" + row.name).Confirm();
            if (row.switchesTo >= 0) {
                // Its extension names another type: that one is chosen, the dialog stays open.
                s.Do([row](Script& sc) {
                     EXPECT_TRUE(::IsWindowVisible(sc.Dialog()));
                     EXPECT_TRUE(sc.Boxes().empty());
                     EXPECT_EQ(sc.ComboSel(cmb1), row.switchesTo);
                 }).Confirm();
            }
            EXPECT_EQ(RunDialog(dlg, s), IDOK);
            EXPECT_TRUE(s.Boxes().empty());
            EXPECT_TRUE(SamePath(std::string(dlg.GetPathName()), stored)) << dlg.GetPathName();
            const int entry = row.switchesTo >= 0 ? row.switchesTo : kit::kNameJpeg;
            EXPECT_EQ(dlg.GetSelectedFileType(), kit::kNameCodes[entry]);
            reacts::ExpectRecordDescribesThePath(dlg);
        }
    }
    ::RemoveDirectoryA((folder + "\\" + kit::kDottedFolder).c_str());
}

// What counts as an extension is asked of the platform each time: the same name, confirmed while
// its extension is registered and while it is not.
TEST(ReactsNamesRegistration, AskedAtEachConfirmation) {
    const std::string folder = dialogtest::TempFolder();
    for (bool registeredNow : {true, false, true}) {
        SCOPED_TRACE(registeredNow ? "registered" : "not registered");
        const std::string typed = folder + "\\holiday.xyz";
        std::unique_ptr<kit::RegisteredExtension> registration;
        if (registeredNow) registration.reset(new kit::RegisteredExtension(".xyz"));
        Ext dlg(640, 480, 24, 0, NULL, (folder + "\\picture.jpg").c_str(), OFN_HIDEREADONLY,
                kit::kNameFilters, NameCodes());
        Script s;
        s.SetFileName(typed).Confirm();
        EXPECT_EQ(RunDialog(dlg, s), IDOK);
        EXPECT_TRUE(
            SamePath(std::string(dlg.GetPathName()), registeredNow ? typed : typed + ".jpg"))
            << dlg.GetPathName();
    }
}

}  // namespace
