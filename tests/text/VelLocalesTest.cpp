/*
 * Tests locale data read from a data directory redirected to a temporary folder. It covers the
 * locale list and the string manager singleton, which loads a language's strings file from
 * data/locale/<code>/. SetUp builds an English folder with code and name, a folder whose file has
 * a name but no code, and a file outside data/locale that a climbing language code could reach.
 * TearDown destroys the singleton and restores the data directory, so later tests see neither.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TextTestUtil.h"
#include "io/VelFile.h"
#include "io/VelFilePath.h"
#include "support/GLTestContext.h"
#include "text/VelLocales.h"
#include "text/VelStringManager.h"

namespace {

class VelLocalesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data directory is process-wide, so the old value is kept for TearDown to restore.
        saved = dataDirectory;
        setDataDirectory(tmp.path().c_str());
        createDirectories(tmp.file("data/locale/en").c_str());
        createDirectories(tmp.file("data/locale/xx").c_str());
        write("data/locale/en/strings.vst", R"({"language_code": "en", "language_name": "English"})");
        write("data/locale/xx/strings.vst", R"({"language_name": "Nameless"})");
        write("x/strings.vst", R"({"language_code": "evil"})");
    }
    void TearDown() override
    {
        VelStringManager::destroy();
        setDataDirectory(saved.c_str());
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(tmp.file(name)) << text; }

    veltest::TempDir tmp;
    std::string saved;
};

}  // namespace

TEST_F(VelLocalesTest, ReadsTheLocaleList)
{
    write("data/locale/locales.vlo", R"({"locales": [
        {"language_name": "English", "language_code": "en"},
        {"language_name": "Polski"},
        {"language_name": "Deutsch", "language_code": "de"},
        7,
        {"language_name": "Late", "language_code": "la"}]})");
    // The list loads on construction. Objects without a language code are skipped, but reading
    // stops at the non-object 7, so 'Late' is never reached and two locales remain.
    VelLocales locales;
    ASSERT_EQ(locales.count(), 2u);
    EXPECT_EQ(locales.localeAt(0)->languageName, "English");
    EXPECT_EQ(locales.localeAt(1)->languageCode, "de");
    EXPECT_EQ(locales.localeAt(2), nullptr);

    write("data/locale/locales.vlo", R"({"locales": [{"language_name": "A", "language_code": "a"}, 3, {}]})");
    // load reads the file again and replaces the earlier list. An empty file, broken JSON and a
    // missing file each fail with their own result.
    EXPECT_EQ(locales.load(), 0);
    EXPECT_EQ(locales.count(), 1u);
    write("data/locale/locales.vlo", "");
    EXPECT_EQ(locales.load(), -3);
    write("data/locale/locales.vlo", "[");
    EXPECT_EQ(locales.load(), -4);
    remove(tmp.file("data/locale/locales.vlo").c_str());
    EXPECT_EQ(locales.load(), -2);
}

TEST_F(VelLocalesTest, ManagerLoadsTheLanguage)
{
    EXPECT_EQ(VelStringManager::create("en"), 0);
    VelStringManager* manager = VelStringManager::instance();
    ASSERT_NE(manager, nullptr);
    // Creating again while an instance exists fails with -1 and keeps the first instance.
    EXPECT_EQ(VelStringManager::create("xx"), -1);
    EXPECT_EQ(VelStringManager::instance(), manager);
    EXPECT_EQ(manager->languageCode(), "en");
    EXPECT_EQ(manager->languageName(), "English");
    // The English file holds no strings, so every index is out of range and gives null.
    EXPECT_EQ(manager->stringCount(), 0u);
    EXPECT_EQ(manager->stringAt(0), nullptr);
    EXPECT_EQ(manager->stringObjectAt(0), nullptr);
    // No key fills the table, so a repeated code loads again.
    EXPECT_EQ(manager->setLanguage("en"), 0);
    EXPECT_EQ(manager->setLanguage(""), -1);
    // The xx file has a name but no code, so the code becomes empty rather than staying 'xx'.
    EXPECT_EQ(manager->setLanguage("xx"), 0);
    EXPECT_EQ(manager->languageCode(), "");
    EXPECT_EQ(manager->languageName(), "Nameless");
}

TEST_F(VelLocalesTest, MissingOrForeignFilesLeaveTheRequestedCode)
{
    // An empty code creates nothing. An unknown code still creates the instance and keeps the
    // code, even though no file was read.
    EXPECT_EQ(VelStringManager::create(""), -2);
    EXPECT_EQ(VelStringManager::instance(), nullptr);
    EXPECT_EQ(VelStringManager::create("fr"), -2);
    ASSERT_NE(VelStringManager::instance(), nullptr);
    EXPECT_EQ(VelStringManager::instance()->languageCode(), "fr");
    // A code that climbs out of data/locale/ reads nothing.
    EXPECT_EQ(VelStringManager::instance()->setLanguage("../../x"), -2);
    EXPECT_EQ(VelStringManager::instance()->languageCode(), "../../x");
    VelStringManager::setInstance(nullptr);
    EXPECT_EQ(VelStringManager::instance(), nullptr);
}
