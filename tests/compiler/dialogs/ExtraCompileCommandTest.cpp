/*
 * Checks how the fields of the extra compile dialog become a program path and an argument list,
 * without starting the tool. Each test fills SExtraCompileFields, passes it with an application
 * folder to BuildExtraCompileCommand and compares the result piece by piece. The order of the
 * arguments is part of what is checked. Options that cannot be split are reported through the
 * problem text, which is empty on success.
 */
#include "dialogs/ExtraCompileCommand.h"

#include <gtest/gtest.h>

#include <QDir>

namespace
{

const char* const kAppFolder = "/opt/verdaxion/bin";

TEST(ExtraCompileCommand, TheToolIsKzUscInTheExportersFolderBesideTheApplication)
{
    // The ".." stays in the path as written; it is not collapsed to /opt/verdaxion/exporters.
    EXPECT_EQ(ExtraCompileToolPath(kAppFolder), "/opt/verdaxion/bin/../exporters/kz_usc");
    EXPECT_EQ(BuildExtraCompileCommand(SExtraCompileFields::Defaults(), kAppFolder).m_strProgram,
              ExtraCompileToolPath(kAppFolder));
}

TEST(ExtraCompileCommand, TheDefaultsGiveTheirPlatformsTheCodeRecursionAndTheFolder)
{
    SExtraCompileFields fields = SExtraCompileFields::Defaults();
    fields.m_strDirectory = "/shaders/extra";
    const SExtraCompileCommand command = BuildExtraCompileCommand(fields, kAppFolder);
    EXPECT_TRUE(command.m_strProblem.isEmpty());
    // The include path is unset, so its switch is missing along with its value.
    const QStringList vExpected = {"-p",      "dx9",     "-p", "glsl", "-extra", fields.m_strExtraCode,
                                   "-recurse", "/shaders/extra"};
    EXPECT_EQ(command.m_vArguments, vExpected);
    EXPECT_TRUE(fields.m_strExtraCode.startsWith("#include <Include_Symbols.fx>\n\n/////"));
    EXPECT_TRUE(fields.m_strExtraCode.endsWith("#define KZ_VISUALIZE_ROLLING_WIND 0\n"));
    EXPECT_TRUE(fields.m_strExtraCode.contains("#else \n\t#define KZ_NUM_MSAA_SAMPLES 1\n"));
}

TEST(ExtraCompileCommand, EveryPieceInTheToolsOrder)
{
    SExtraCompileFields fields;
    fields.m_abPlatforms.fill(true);
    // Unquoted blanks separate options and leave no empty arguments, while quotes join: this text
    // yields two arguments, -O3 and -D NAME=a b, with the quotes removed.
    fields.m_strOptions = " -O3  \"-D NAME=a b\" ";
    // Unlike the options, the extra code is not split or unquoted; it stays one argument with its
    // quotes and line break.
    fields.m_strExtraCode = "#define A \"x y\"\n";
    fields.m_strPathDirectory = "/inc/override";
    fields.m_strDirectory = "/shaders/one.fx";
    const QStringList vExpected = {"-p", "dx9", "-p", "dx11", "-p", "glsl", "-p", "360", "-p", "ps3", "-p", "other1",
                                   "-p", "other2", "-O3", "-D NAME=a b", "-extra", "#define A \"x y\"\n",
                                   "-override_include_path", "/inc/override", "-recurse", "/shaders/one.fx"};
    EXPECT_EQ(BuildExtraCompileCommand(fields, kAppFolder).m_vArguments, vExpected);
}

TEST(ExtraCompileCommand, RelativeFoldersBecomeAbsoluteAndEmptyPiecesAreLeftOut)
{
    SExtraCompileFields fields;
    fields.m_abPlatforms[SExtraCompileFields::PLATFORM_PS3] = true;
    fields.m_strPathDirectory = "inc";
    fields.m_strDirectory = "shaders";
    // Relative folders are resolved against the process's current directory, not the application
    // folder, so the expected paths are worked out at run time.
    const QStringList vExpected = {"-p", "ps3", "-override_include_path", QDir::current().absoluteFilePath("inc"),
                                   "-recurse", QDir::current().absoluteFilePath("shaders")};
    EXPECT_EQ(BuildExtraCompileCommand(fields, kAppFolder).m_vArguments, vExpected);
}

TEST(ExtraCompileCommand, OptionsWithAnUnmatchedQuoteGiveAProblemAndNoArguments)
{
    SExtraCompileFields fields = SExtraCompileFields::Defaults();
    fields.m_strOptions = "-D \"NAME=a b";
    const SExtraCompileCommand command = BuildExtraCompileCommand(fields, kAppFolder);
    // A problem empties the whole list, including the platform switches that the defaults would
    // otherwise give, so no partial command is left to run.
    EXPECT_FALSE(command.m_strProblem.isEmpty());
    EXPECT_TRUE(command.m_vArguments.isEmpty());
}

} // namespace
