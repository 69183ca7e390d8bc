#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <wx/filedlg.h>
#include <wx/toplevel.h>

#include "command_ids.h"
#include "dialogs/parameter_dialog.h"
#include "core/engine_data.h"
#include "document_test_support.h"
#include "document_title.h"
#include "open_parameter_file.h"
#include "parameter_file.h"
#include "parameter_layer.h"

using namespace qv;
using namespace qv::test;

namespace {

// --- One table of command sequences ----------------------------------------

constexpr int kEdit = -1;  // a dialog's Apply that changed a value

struct Answer {
  enum Kind { Message, File, FileCancelled } kind;
  std::string text;     // message text, or the file name inside the case's folder
  std::string caption;
  int button = wxID_OK;
};

Answer Msg(const char* text, const char* caption, int button = wxID_OK) {
  return {Answer::Message, text, caption, button};
}
Answer File(const char* name) { return {Answer::File, name, "", wxID_OK}; }
const Answer kFileCancelled{Answer::FileCancelled, "", "", wxID_CANCEL};
const Answer kOpened = Msg("The <XML> inputs file was successfully openened", "Open File");
const Answer kErased = Msg("The last values have been erased", "New Dialog");
const Answer kNotWellFormed =
    Msg("The <XML> inputs file is not well formed, and can't be opened.", "Open File");
Answer Question(const char* caption, int button) {
  return Msg("Do you want to save the current modifications?", caption, button);
}

struct Step {
  int command;
  std::vector<Answer> answers;
};

const Step kOpenA{ID_MENU_OPEN, {File("a.xml"), kOpened}};
const Step kEditStep{kEdit, {}};

struct StateCase {
  const char* name;
  std::vector<Step> steps;
  bool fileAssociated;
  bool modified;
  const char* title;
  std::vector<std::string> written;  // files of the folder written by the steps
  std::vector<std::string> status;   // status-log lines
};

const char kYes[] = "You pressed \"Yes\"";
const char kNo[] = "You pressed \"No\"";
const char kCancel[] = "You pressed \"Cancel\"";

const std::vector<StateCase> kStateCases = {
    {"new document", {{ID_MENU_NEW, {kErased}}}, false, false, "Quorvane", {}, {}},
    {"open", {kOpenA}, true, false, "Quorvane - a.xml", {}, {}},
    {"open through the tool", {{ID_TOOL_OPEN, {File("a.xml"), kOpened}}},
     true, false, "Quorvane - a.xml", {}, {}},
    {"save as", {kOpenA, {ID_MENU_SAVE_AS, {File("b.xml")}}},
     true, false, "Quorvane - b.xml", {"b.xml"}, {}},
    {"save without a file asks for a name", {{ID_MENU_SAVE, {File("b.xml")}}},
     true, false, "Quorvane - b.xml", {"b.xml"}, {}},
    {"save writes the associated file without asking",
     {kOpenA, kEditStep, {ID_MENU_SAVE, {}}}, true, false, "Quorvane - a.xml", {"a.xml"}, {}},
    {"save tool without changes asks even with a file",
     {kOpenA, {ID_TOOL_SAVE, {File("b.xml")}}}, true, false, "Quorvane - b.xml", {"b.xml"}, {}},
    {"save tool with changes writes the associated file",
     {kOpenA, kEditStep, {ID_TOOL_SAVE, {}}}, true, false, "Quorvane - a.xml", {"a.xml"}, {}},
    {"save tool with changes and no file asks", {kEditStep, {ID_TOOL_SAVE, {File("b.xml")}}},
     true, false, "Quorvane - b.xml", {"b.xml"}, {}},
    {"save as cancelled changes nothing",
     {kOpenA, kEditStep, {ID_MENU_SAVE_AS, {kFileCancelled}}},
     true, true, "Quorvane - a.xml [*] ", {}, {}},
    {"new without changes asks nothing", {kOpenA, {ID_MENU_NEW, {kErased}}},
     false, false, "Quorvane", {}, {}},
    {"new, cancel keeps the document",
     {kOpenA, kEditStep, {ID_MENU_NEW, {Question("New Dialog", wxID_CANCEL)}}},
     true, true, "Quorvane - a.xml [*] ", {}, {kCancel}},
    {"new, no discards the changes",
     {kOpenA, kEditStep, {ID_TOOL_NEW, {Question("New Dialog", wxID_NO), kErased}}},
     false, false, "Quorvane", {}, {kNo}},
    {"new, yes saves first",
     {kOpenA, kEditStep, {ID_MENU_NEW, {Question("New Dialog", wxID_YES), kErased}}},
     false, false, "Quorvane", {"a.xml"}, {kYes}},
    {"new, yes whose save is cancelled stops",
     {kEditStep, {ID_MENU_NEW, {Question("New Dialog", wxID_YES), kFileCancelled}}},
     false, true, "Quorvane [*] ", {}, {kYes}},
    {"open, yes saves then opens",
     {kOpenA, kEditStep,
      {ID_MENU_OPEN, {Question("Open Dialog", wxID_YES), File("c.xml"), kOpened}}},
     true, false, "Quorvane - c.xml", {"a.xml"}, {kYes}},
    {"open, cancelled file dialog changes nothing",
     {kOpenA, kEditStep, {ID_MENU_OPEN, {Question("Open Dialog", wxID_NO), kFileCancelled}}},
     true, true, "Quorvane - a.xml [*] ", {}, {kNo}},
    {"open of a damaged file keeps the other file",
     {kOpenA, {ID_MENU_OPEN, {File("damaged.xml"), kNotWellFormed}}, {ID_MENU_SAVE, {}}},
     true, false, "Quorvane - a.xml", {"a.xml"}, {}},
};

// The table: each case in a fresh folder (a.xml and c.xml copies of
// tiny.xml, damaged.xml cut short) and a fresh main window.
TEST_F(DocumentTest, CommandSequencesGiveTheTabledState) {
  for (const StateCase& c : kStateCases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = FreshFolder("state");
    CopyTiny(folder / "a.xml");
    CopyTiny(folder / "c.xml");
    WriteDamagedFile(folder / "damaged.xml");
    AgeFiles(folder);
    g_modified = false;
    g_fileAssociated = false;
    BuildFrame();
    Log().Clear();

    for (const Step& step : c.steps) {
      for (const Answer& a : step.answers) {
        if (a.kind == Answer::Message) Dialogs().ExpectMessage(a.text, a.caption, a.button);
        if (a.kind == Answer::File) ExpectFile(folder / a.text);
        if (a.kind == Answer::FileCancelled) Dialogs().ExpectFileDialogCancelled();
      }
      if (step.command == kEdit) {
        MarkDocumentModified(*frame);
      } else {
        SendCommand(frame, step.command);
      }
      ASSERT_EQ(0u, Dialogs().Pending()) << "command " << step.command;
    }

    EXPECT_EQ(c.fileAssociated, g_fileAssociated);
    EXPECT_EQ(c.modified, g_modified);
    EXPECT_EQ(c.title, frame->GetTitle().utf8_string());
    EXPECT_EQ(c.written, WrittenSince(folder));
    EXPECT_EQ(c.status, Log().TextsAt(wxLOG_Status));
    CloseFrame();
    Dialogs().Reset();
  }
}

// The file dialogs of Open and of Save As (Save shows the same one).
TEST_F(DocumentTest, FileDialogsOfferWhatTheCommandsNeed) {
  const fs::path folder = FreshFolder("file-dialogs");
  CopyTiny(folder / "a.xml");
  BuildFrame();
  OpenThroughMenu(folder / "a.xml");
  ExpectFile(folder / "b.xml");
  SendCommand(frame, ID_MENU_SAVE_AS);

  const auto& seen = Dialogs().AnsweredFileDialogs();
  ASSERT_EQ(2u, seen.size());
  EXPECT_EQ("Choose a file to open", seen[0].message);
  EXPECT_EQ("Input patterns (*.xml)|*.xml|All files (*.*)|*.*", seen[0].wildcard);
  EXPECT_EQ("", seen[0].defaultFile);
  EXPECT_EQ(wxFD_OPEN | wxFD_FILE_MUST_EXIST, seen[0].style & (wxFD_OPEN | wxFD_FILE_MUST_EXIST));
  EXPECT_EQ("Save File", seen[1].message);
  EXPECT_EQ("XML files (*.xml)|*.xml", seen[1].wildcard);
  EXPECT_EQ("input.xml", seen[1].defaultFile);
  EXPECT_EQ(wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
            seen[1].style & (wxFD_SAVE | wxFD_OVERWRITE_PROMPT));
}

// --- Exit ------------------------------------------------------------------------

TEST_F(DocumentTest, ExitAsksAboutChangesAndCancelKeepsTheWindow) {
  BuildFrame();
  MarkDocumentModified(*frame);
  Dialogs().ExpectMessage("Do you want to save the current modifications?", "Exit Dialog",
                          wxID_CANCEL);
  SendCommand(frame, ID_TOOL_EXIT);
  PumpPending();
  EXPECT_TRUE(wxTopLevelWindows.Find(frame));

  Dialogs().ExpectMessage("Do you want to save the current modifications?", "Exit Dialog",
                          wxID_NO);
  frame->Close();  // the window manager's close box
  EXPECT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }));
  frame = nullptr;
}

// --- Open ------------------------------------------------------------------------

// A file that cannot be used leaves the document (the engine's parameters and
// the user's positions, path, title, flags) as it was before the Open.
// Files that are no parameter file at all are refused at once, before any
// parsing and without blocking (a named pipe would wait for a writer), with
// a message naming them; damaged ones say what is wrong. Either way the
// document stays as it was.
TEST_F(DocumentTest, OpenOfAnUnusableFileLeavesTheDocumentAsItWas) {
  struct BadFile {
    const char* name;
    void (*make)(const fs::path&);
    std::string message;  // "%s" stands for the file's path
  };
  const BadFile kBadFiles[] = {
      {"damaged.xml", WriteDamagedFile,
       "The <XML> inputs file is not well formed, and can't be opened."},
      {"bad.xml", WriteBadElementFile,
       "Error list: \nDistribution of channels: idncha parse error \n"},
      {"pipe.xml", [](const fs::path& p) { ASSERT_EQ(0, mkfifo(p.c_str(), 0600)); },
       "Can't open %s: it is a named pipe (FIFO), not a parameter file."},
      {"folder.xml", [](const fs::path& p) { fs::create_directory(p); },
       "Can't open %s: it is a directory, not a parameter file."},
      {"huge.xml", [](const fs::path& p) { WriteFile(p, ""); fs::resize_file(p, 17 << 20); },
       "Can't open %s: it holds more than 16 MB, more than a parameter file can hold."},
      {"attributes.xml",
       [](const fs::path& p) {
         std::string text = "<input";
         for (int i = 0; i < 100000; ++i) text += " a" + std::to_string(i) + "=\"1\"";
         WriteFile(p, text + "/>");
       },
       "Can't open %s: an element carries more than 32 attributes; a parameter file has none."}};
  for (const BadFile& bad : kBadFiles) {
    SCOPED_TRACE(bad.name);
    const fs::path folder = FreshFolder("unusable");
    CopyTiny(folder / "a.xml");
    bad.make(folder / bad.name);
    g_modified = false;
    BuildFrame();
    OpenThroughMenu(folder / "a.xml");
    set_calpos_x(3, 7);
    set_vespos_y(2, -4);
    MarkDocumentModified(*frame);
    const ParameterBlock params = engine().params;
    const UserPositions user = engine().user;

    Dialogs().ExpectMessage("Do you want to save the current modifications?", "Open Dialog",
                            wxID_NO);
    ExpectFile(folder / bad.name);
    std::string message = bad.message;
    if (const auto at = message.find("%s"); at != std::string::npos)
      message.replace(at, 2, (folder / bad.name).string());
    Dialogs().ExpectMessage(message, "Open File");
    SendCommand(frame, ID_MENU_OPEN);

    EXPECT_EQ(0, std::memcmp(&params, &engine().params, sizeof params));
    EXPECT_EQ(0, std::memcmp(&user, &engine().user, sizeof user));
    EXPECT_EQ(7, get_calpos_x(3));
    EXPECT_TRUE(g_fileAssociated);
    EXPECT_TRUE(g_modified);
    EXPECT_EQ("Quorvane - a.xml [*] ", frame->GetTitle().utf8_string());
    EXPECT_EQ((folder / "a.xml").string(), frame->GetFilePath().utf8_string());
    CloseFrame();
  }
}

// tiny.xml whose map count is `nmaps`, followed by map times 1, 2, ... `times` ms.
void WriteMapTimesFile(const fs::path& path, int nmaps, int times) {
  std::string text = ReadFile(fs::path(QV_EXAMPLES_DIR) / "tiny.xml");
  std::string elements = "<value>" + std::to_string(nmaps) + "</value>";
  for (int i = 1; i <= times; ++i)
    elements += "<tmap><description>t</description><value>" + std::to_string(i) + "</value></tmap>";
  const auto at = text.find("<value>", text.find("<nmaps>"));
  text.replace(at, text.find("</nmaps>") - at, elements);
  WriteFile(path, text);
}

// More map times than a run takes: the file opens and says what is kept.
TEST_F(DocumentTest, OpenSaysWhenOnlyTheFirstMapTimesAreKept) {
  const fs::path folder = FreshFolder("maps");
  WriteMapTimesFile(folder / "maps.xml", 30, 30);
  BuildFrame();
  ExpectFile(folder / "maps.xml");
  Dialogs().ExpectMessage("The <XML> inputs file was successfully openened", "Open File");
  Dialogs().ExpectMessage("The file has 30 map times; only the first 25 are kept.", "Open File");
  SendCommand(frame, ID_MENU_OPEN);
  EXPECT_TRUE(g_fileAssociated);
}

// --- Save --------------------------------------------------------------------

// The parameter block and positions a file gives when opened as the headless
// runner opens it.
std::pair<ParameterBlock, UserPositions> LoadedValues(const fs::path& path) {
  std::string errors;
  EXPECT_TRUE(open_parameter_file(path.string(), errors)) << errors;
  return {engine().params, engine().user};
}

TEST_F(DocumentTest, SaveAsWritesAFileThatLoadsBackTheSameValues) {
  const fs::path folder = FreshFolder("round-trip");
  CopyTiny(folder / "tiny.xml");
  BuildFrame();
  OpenThroughMenu(folder / "tiny.xml");
  ExpectFile(folder / "copy.xml");
  SendCommand(frame, ID_MENU_SAVE_AS);

  const auto original = LoadedValues(folder / "tiny.xml");
  const auto saved = LoadedValues(folder / "copy.xml");
  EXPECT_EQ(0, std::memcmp(&original.first, &saved.first, sizeof(ParameterBlock)));
  EXPECT_EQ(0, std::memcmp(&original.second, &saved.second, sizeof(UserPositions)));
}

// After Open, each Input Data command shows its dialog at once, also the
// outputs dialog that the refill fills while it is hidden.
TEST_F(DocumentTest, DialogsOpenedAfterOpenAppearOnTheScreen) {
  const fs::path folder = FreshFolder("dialogs-after-open");
  CopyTiny(folder / "a.xml");
  BuildFrame();
  OpenThroughMenu(folder / "a.xml");
  const std::array<ParameterDialog*, 4> dialogs = frame->ParameterDialogs();
  PumpPending();  // the window system's notices of the refill, if any
  for (ParameterDialog* dialog : dialogs) {
    ASSERT_NE(nullptr, dialog);
    EXPECT_FALSE(IsMapped(dialog)) << dialog->GetTitle();
  }
  const int commands[] = {ID_MENU_GEOMETRY, ID_MENU_CALCIUM_CURRENT,
                          ID_MENU_REACTION_DIFFUSION, ID_MENU_OUTPUTS_SELECTION};
  for (std::size_t i = 0; i < dialogs.size(); ++i) {
    SendCommand(frame, commands[i]);
    EXPECT_TRUE(PumpUntil([&] { return IsMapped(dialogs[i]); }, std::chrono::seconds(10)))
        << dialogs[i]->GetTitle() << " stays off the screen";
  }
}

// tiny.xml with values the dialogs' display formats would round: lengths
// shown with two decimals, pulse and simulation times with three, the map
// times with three and the reaction-diffusion values with six.
void WriteUnroundedFile(const fs::path& path) {
  std::string text = ReadFile(QV_EXAMPLES_DIR "/tiny.xml");
  const std::pair<const char*, const char*> values[] = {
      {"<rbas><description>Radius of the base of the domain (in microns).</description>"
       "<value>0.100000",
       "0.105000"},
      {"<deltax><description>Spatial resolution in microns</description><value>0.020000",
       "0.015000"},
      {"<tpulse><description>Duration of each pulse (in ms).</description><value>1.000000",
       "0.000400"},
      {"<tsimul><description>Duration of the simulation (in ms).</description><value>3.000000",
       "2.999600"},
      {"<value>2.000000</value></tmap>", "1.234500"},
      {"<dkdm><description>Dissociation constant of the exogenous buffer (in microMol)"
       "</description><value>0.200000",
       "0.000012"},
  };
  for (const auto& [where, value] : values) {
    const std::size_t at = text.find(where);
    ASSERT_NE(std::string::npos, at) << where;
    const std::size_t start = text.find("<value>", at) + 7;
    text.replace(start, text.find('<', start) - start, value);
  }
  WriteFile(path, text);
}

// What the window runs and saves is what the file says: opening it and
// saving it as a new file writes the bytes the headless runner writes, also
// for a file whose map times the Open settles (with a word); that saved file
// opens again without one and saves to the same bytes.
TEST_F(DocumentTest, SaveAsOfAnOpenedFileWritesWhatTheHeadlessRunnerWrites) {
  struct SavedFile {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string notice;  // the Open's word on the map times; empty: none
    std::string saved;   // a part of the saved file
  };
  const SavedFile kFiles[] = {
      {"values the dialogs' formats would round", WriteUnroundedFile, "", "<value>0.015000</value>"},
      {"31 map times", [](const fs::path& p) { WriteMapTimesFile(p, 31, 31); },
       "The file has 31 map times; only the first 25 are kept.",
       "<value>25</value><tmap><description>time at which the first calcium map is obtained (in "
       "ms).</description><value>1.000000</value>"},
      {"a map time missing", [](const fs::path& p) { WriteMapTimesFile(p, 2, 1); },
       "The file gives no time for map 2 of 2; it is left out.",
       "<value>1</value><tmap><description>time at which the first calcium map is obtained (in "
       "ms).</description><value>1.000000</value></tmap></nmaps>"},
      {"map count without its description",
       [](const fs::path& p) {
         CopyTiny(p);
         std::string text = ReadFile(p);
         const std::string description =
             "<description>Number of 2-D calcium maps to be calculated.</description>";
         text.erase(text.find(description), description.size());
         WriteFile(p, text);
       },
       "",
       "<value>2</value><tmap><description>time at which the first calcium map is obtained (in "
       "ms).</description><value>1.000000</value></tmap><tmap><description>time at which the "
       "first calcium map is obtained (in ms).</description><value>2.000000</value></tmap></nmaps>"},
  };
  for (const SavedFile& file : kFiles) {
    SCOPED_TRACE(file.name);
    const fs::path folder = FreshFolder("saved-as-headless");
    file.make(folder / "odd.xml");
    const std::string command = std::string("'") + QV_HEADLESS + "' '" +
                                (folder / "odd.xml").string() + "' --no-run --save '" +
                                (folder / "headless.xml").string() + "' > /dev/null 2>&1";
    ASSERT_EQ(0, std::system(command.c_str()));

    g_modified = false;
    BuildFrame();
    if (file.notice.empty()) {
      OpenThroughMenu(folder / "odd.xml");
    } else {
      ExpectFile(folder / "odd.xml");
      Dialogs().ExpectMessage("The <XML> inputs file was successfully openened", "Open File");
      Dialogs().ExpectMessage(file.notice, "Open File");
      SendCommand(frame, ID_MENU_OPEN);
    }
    ASSERT_EQ(0u, Dialogs().Pending());
    ExpectFile(folder / "window.xml");
    SendCommand(frame, ID_MENU_SAVE_AS);

    const std::string window = ReadFile(folder / "window.xml");
    EXPECT_NE(std::string::npos, window.find(file.saved));
    EXPECT_EQ(ReadFile(folder / "headless.xml"), window);
    OpenThroughMenu(folder / "window.xml");  // a word on the map times would fail here
    ExpectFile(folder / "again.xml");
    SendCommand(frame, ID_MENU_SAVE_AS);
    EXPECT_EQ(window, ReadFile(folder / "again.xml"));
    CloseFrame();
  }
}

// Names with accents reach the file functions in the file system's form,
// one diagnostic line per byte.
TEST_F(DocumentTest, SaveAsAndOpenWorkWithANonAsciiPath) {
  const fs::path folder = FreshFolder("accents");
  CopyTiny(folder / "a.xml");
  const fs::path target = folder / u8"r\u00e9sum\u00e9 \u00b5m.xml";
  BuildFrame();
  OpenThroughMenu(folder / "a.xml");

  ExpectFile(target);
  ::testing::internal::CaptureStdout();
  SendCommand(frame, ID_MENU_SAVE_AS);
  const std::string out = ::testing::internal::GetCapturedStdout();

  ASSERT_TRUE(fs::exists(target));
  EXPECT_EQ(u8"Quorvane - r\u00e9sum\u00e9 \u00b5m.xml", frame->GetTitle().utf8_string());
  const std::string bytes = target.string();
  std::string expected;
  for (char c : bytes) expected += std::string("TOCHAR--------------------:") + c + "\n";
  EXPECT_NE(std::string::npos, out.find("WRITEDOC3\nNCHA-----------------------------:4\n"
                                        "NVESTOT--------------------------:3\nWRITEDOC3\n" +
                                        expected))
      << out;

  OpenThroughMenu(target);
  EXPECT_EQ(target.string(), frame->GetFilePath().utf8_string());
  EXPECT_FALSE(g_modified);
}

// Save over targets that are not a plain writable file: a read-only file is
// refused with the system's reason on the message's second line, and the
// old file and the document's unsaved state are kept; a file in a folder
// that refuses new files is written in place, as a plain write would.
TEST_F(DocumentTest, SaveOverAnUnusualTargetSavesOrSaysWhy) {
  struct Target {
    const char* name;
    bool lockFolder;  // the folder refuses the temporary file
    fs::perms perms;
    const char* reason;  // empty: the save succeeds
  };
  const Target kTargets[] = {
      {"read-only file", false, fs::perms::owner_read | fs::perms::group_read,
       "Permission denied (the file is read-only)."},
      {"file in a locked folder", true, fs::perms::owner_read | fs::perms::owner_write, ""},
  };
  for (const Target& target : kTargets) {
    SCOPED_TRACE(target.name);
    const fs::path folder = FreshFolder("targets");
    const fs::path file = folder / "a.xml";
    CopyTiny(file);
    g_modified = false;
    BuildFrame();
    OpenThroughMenu(file);
    const std::string before = "the old contents\n";
    WriteFile(file, before);
    MarkDocumentModified(*frame);
    fs::permissions(file, target.perms);

    LockedFolder locked(folder);
    if (!target.lockFolder) locked.Unlock();
    if (target.lockFolder && !locked.Locked()) GTEST_SKIP() << "cannot make a folder unwritable here";
    const bool saves = std::string(target.reason).empty();
    if (!saves)
      Dialogs().ExpectMessage("Can't write the parameter file " + file.string() + ".\n" +
                                  target.reason,
                              "Save File");
    SendCommand(frame, ID_MENU_SAVE);
    locked.Unlock();

    EXPECT_EQ(saves, before != ReadFile(file));
    EXPECT_EQ(!saves, g_modified);
    EXPECT_TRUE(g_fileAssociated);
    EXPECT_EQ(std::vector<fs::path>{file},
              std::vector<fs::path>(fs::directory_iterator(folder), fs::directory_iterator()));
    fs::permissions(file, fs::perms::owner_all);
    CloseFrame();
  }
}

// The window ignores SIGXFSZ, as the headless runner does: beyond a file
// size limit a save fails and says so instead of ending the program.
TEST_F(DocumentTest, TheWindowIgnoresTheFileSizeSignal) {
  std::signal(SIGXFSZ, SIG_DFL);
  BuildFrame();
  EXPECT_EQ(SIG_IGN, std::signal(SIGXFSZ, SIG_IGN));
}

}  // namespace
