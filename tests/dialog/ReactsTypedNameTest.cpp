// Confirming a name whose extension names another listed type than the chosen one: that type is
// chosen as in the type list and the dialog stays open; the next confirmation saves with its code.
// A name of the chosen type, or of none, saves at once.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "FileTypeRuleTable.h"
#include "ImageSaveRules.h"
#include "ReactsSupport.h"
#include "TypedExtensionRows.h"

namespace {

using dialogtest::ExplorerStyle;
using dialogtest::RunDialog;
using dialogtest::SamePath;
using reacts::Ext;
using uidriver::Script;

// What the type list and the attribute controls show: the list's selection, then enabled, visible
// and checked of each attribute control.
std::vector<int> Shown(Script& s) {
    std::vector<int> shown = {s.ComboSel(cmb1)};
    for (int id : dialogtest::AttributeIds()) {
        shown.push_back(s.IsEnabled(id));
        shown.push_back(s.IsVisible(id));
        shown.push_back(s.Checked(id));
    }
    return shown;
}

template <class T>
class ReactsTypedName : public ::testing::Test {};
TYPED_TEST_SUITE(ReactsTypedName, reacts::DialogClasses);

TYPED_TEST(ReactsTypedName, ExtensionOfAnotherTypeChoosesItFirst) {
    const std::string folder = dialogtest::TempFolder();
    ::CreateDirectoryA((folder + "\\my.gif").c_str(), NULL);
    int* codes = const_cast<int*>(kit::kTypedExtensionCodes);
    for (const kit::TypedExtensionRow& row : kit::kTypedExtensionRows) {
        const std::string typed = folder + "\\" + row.name;
        SCOPED_TRACE(std::string(row.name) + " with " + std::to_string(row.chosen) + " chosen");
        ::DeleteFileA(typed.c_str());
        const bool switches = row.named >= 0;
        const int type = switches ? row.named : row.chosen;

        // What choosing the named type in the list shows, from the same start.
        auto chosenInList = std::make_shared<std::vector<int>>();
        if (switches) {
            TypeParam reference(640, 480, 24, 0, NULL, (folder + "\\picture.bmp").c_str(),
                                OFN_HIDEREADONLY, kit::kTypedExtensionFilters, codes);
            Script s;
            s.ChooseType(row.chosen).SetFileName(typed).ChooseType(row.named);
            s.Do([chosenInList](Script& sc) { *chosenInList = Shown(sc); }).Cancel();
            RunDialog(reference, s);
        }

        TypeParam dlg(640, 480, 24, 0, NULL, (folder + "\\picture.bmp").c_str(), OFN_HIDEREADONLY,
                      kit::kTypedExtensionFilters, codes);
        auto field = std::make_shared<std::string>();
        auto before = std::make_shared<imagesave::CheckStates>();
        Script s;
        s.ChooseType(row.chosen).SetFileName(typed);
        s.Do([field, before](Script& sc) {
            *field = sc.Text(::GetDlgCtrlID(sc.FileNameField()));
            for (int b = 0; b < imagesave::kAttributeButtons; ++b) {
                before->checked[b] = sc.Checked(dialogtest::kButtonIds[b]) != 0;
            }
        });
        s.Confirm();
        if (switches) {
            s.Do([&dlg, row, codes, field, before, chosenInList](Script& sc) {
                // Open, without a message, on the named type; the name as typed.
                EXPECT_TRUE(::IsWindowVisible(sc.Dialog()));
                EXPECT_TRUE(sc.Boxes().empty());
                EXPECT_EQ(sc.ComboSel(cmb1), row.named);
                EXPECT_EQ(dlg.m_nFilterIndex, row.named);
                EXPECT_EQ(dlg.GetSelectedFileType(), codes[row.named]);
                // The old-style dialog has gone to the folder and left the file name alone in
                // the field before it asks the library.
                const std::string name =
                    ExplorerStyle() ? *field : field->substr(field->rfind('\\') + 1);
                EXPECT_EQ(sc.Text(::GetDlgCtrlID(sc.FileNameField())), name);
                // The controls as choosing the type in the list shows them, and as the result
                // table has the new code: the file-type rule's row for CImageSaveExt, the
                // fixed-size rule's for CImageSave.
                EXPECT_EQ(Shown(sc), *chosenInList);
                const ruletable::Expected e =
                    std::is_same<TypeParam, Ext>::value
                        ? ruletable::Expect(true, codes[row.named], before->checked)
                        : ruletable::ExpectFixed(true, codes[row.named], before->checked);
                SCOPED_TRACE(e.row);
                for (int b = 0; b < imagesave::kAttributeButtons; ++b) {
                    const int id = dialogtest::kButtonIds[b];
                    EXPECT_EQ(sc.IsEnabled(id), e.enabled[b]) << id;
                    EXPECT_EQ(sc.Checked(id), e.checked[b] ? 1 : 0) << id;
                }
                EXPECT_EQ(sc.IsVisible(IDC_COMPRESS_PERCENT), e.groupOn);
                EXPECT_EQ(sc.IsEnabled(IDC_TRANSPARENT), e.transparent);
            });
            s.Confirm();
        }
        EXPECT_EQ(RunDialog(dlg, s), IDOK);
        EXPECT_TRUE(s.Boxes().empty());
        EXPECT_TRUE(SamePath(std::string(dlg.GetPathName()), folder + "\\" + row.stored))
            << dlg.GetPathName();
        EXPECT_EQ(dlg.GetSelectedFileType(), codes[type]);
        // The common dialog followed the choice as a user's.
        EXPECT_EQ(static_cast<int>(dlg.m_ofn.nFilterIndex), type + 1);
    }
    ::RemoveDirectoryA((folder + "\\my.gif").c_str());
}

}  // namespace
