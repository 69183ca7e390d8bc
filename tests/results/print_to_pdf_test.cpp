// Printing the plot in front through the toolkit's printing framework, as
// File > Print does, to a PDF file on GTK's "Print to File" printer. GTK
// prints to that printer only from its print dialog (a job started without
// the dialog looks for a real printer and waits for one), so the test
// answers the dialog itself: once the dialog has selected the printer named
// in the settings, it presses Print.
#include <dlfcn.h>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/gtk/print.h>
#include <wx/print.h>
#include <wx/timer.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

#include "app_globals.h"
#include "command_ids.h"
#include "plot_canvas.h"
#include "plot_frame.h"
#include "plot_frame_factory.h"
#include "printing.h"
#include "results_fixture.h"

namespace {

using qv::test::Dialogs;
using qv::test::PumpUntil;

// Ends the test program if printing has not returned within the bound: a
// print job that waits for a printer must fail the test, not hang it.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds bound)
      : m_thread([this, bound] {
          std::unique_lock<std::mutex> lock(m_mutex);
          if (!m_done.wait_for(lock, bound, [this] { return m_finished; })) {
            std::fprintf(stderr, "Printing did not return within %d s\n",
                         static_cast<int>(bound.count()));
            std::_Exit(1);
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_finished = true;
    }
    m_done.notify_one();
    m_thread.join();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_done;
  bool m_finished = false;
  std::thread m_thread;
};

// The few GTK calls the test needs, looked up in the process: the toolkit
// has loaded GTK, and GTK's headers are not needed to build the tests.
struct Gtk {
  using Settings = void (*)(GtkPrintSettings*, const char*, const char*);
  using Toplevels = void* (*)();
  using TypeFromName = std::size_t (*)(const char*);
  using InstanceIsA = int (*)(void*, std::size_t);
  using SelectedPrinter = void* (*)(void*);
  using Respond = void (*)(void*, int);
  using FreeList = void (*)(void*);
  Settings setSetting = Look<Settings>("gtk_print_settings_set");
  Toplevels listToplevels = Look<Toplevels>("gtk_window_list_toplevels");
  TypeFromName typeFromName = Look<TypeFromName>("g_type_from_name");
  InstanceIsA instanceIsA = Look<InstanceIsA>("g_type_check_instance_is_a");
  SelectedPrinter selectedPrinter = Look<SelectedPrinter>("gtk_print_unix_dialog_get_selected_printer");
  Respond respond = Look<Respond>("gtk_dialog_response");
  FreeList freeList = Look<FreeList>("g_list_free");

  bool Loaded() const {
    return setSetting && listToplevels && typeFromName && instanceIsA && selectedPrinter &&
           respond && freeList;
  }
  // Presses Print in GTK's print dialog once it has selected a printer;
  // false while there is no such dialog.
  bool PressPrint() const {
    constexpr int kResponseOk = -5;  // GTK_RESPONSE_OK
    const std::size_t dialogType = typeFromName("GtkPrintUnixDialog");
    struct List { void* data; List* next; List* prev; };  // GLib's GList
    auto* toplevels = static_cast<List*>(listToplevels());
    bool pressed = false;
    for (List* node = toplevels; node != nullptr && !pressed; node = node->next) {
      if (dialogType != 0 && instanceIsA(node->data, dialogType) &&
          selectedPrinter(node->data) != nullptr) {
        respond(node->data, kResponseOk);
        pressed = true;
      }
    }
    freeList(toplevels);
    return pressed;
  }

 private:
  template <typename F>
  static F Look(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
  }
};

// Print settings that select GTK's file printer, writing a PDF file: the
// toolkit passes the printer's name on to GTK; the output file is a GTK
// setting of its own, set in the print data's native settings.
wxPrintData PdfFilePrintData(const Gtk& gtk, const std::string& path) {
  wxPrintData data;
  data.SetPrinterName("Print to File");
  data.ConvertToNative();
  auto* native = static_cast<wxGtkPrintNativeData*>(data.GetNativeData());
  gtk.setSetting(native->GetPrintConfig(), "output-uri", ("file://" + path).c_str());
  gtk.setSetting(native->GetPrintConfig(), "output-file-format", "pdf");
  return data;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The PDF's first page as an image, through poppler's pdftoppm.
wxImage FirstPage(const std::string& pdf) {
  const std::string stem = pdf + "-page";
  const std::string command =
      "pdftoppm -r 40 -singlefile '" + pdf + "' '" + stem + "' 2>&1";
  wxImage image;
  if (std::system(command.c_str()) == 0) {
    wxLogNull quiet;
    image.LoadFile(stem + ".ppm", wxBITMAP_TYPE_PNM);
  }
  std::remove((stem + ".ppm").c_str());
  return image;
}

struct PageColours {
  int white = 0, black = 0, red = 0, green = 0, pixels = 0;
  wxRect plot;  // the box around the red and green pixels
};

PageColours CountColours(const wxImage& page) {
  PageColours c;
  const unsigned char* p = page.GetData();
  c.pixels = page.GetWidth() * page.GetHeight();
  for (int i = 0; i < c.pixels; ++i, p += 3) {
    const wxRect here(i % page.GetWidth(), i / page.GetWidth(), 1, 1);
    if (p[0] > 240 && p[1] > 240 && p[2] > 240) {
      ++c.white;
    } else if (p[0] < 40 && p[1] < 40 && p[2] < 40) {
      ++c.black;
    } else if (p[0] > 150 && p[1] < 120 && p[2] < 120) {
      ++c.red;
      c.plot.Union(here);
    } else if (p[1] > 150 && p[0] < 120 && p[2] < 120) {
      ++c.green;
      c.plot.Union(here);
    }
  }
  return c;
}

class PrintToPdfTest : public ResultsTest {};

TEST_F(PrintToPdfTest, TheFrontPlotPrintsToAPdfFile) {
  BuildFrame();
  auto* plot = dynamic_cast<PlotFrame*>(
      qv::CreatePlotFrame(frame, frame->GetMainToolBar(), 1, "[Ca] in Slice 1"));
  ASSERT_NE(nullptr, plot);
  ASSERT_TRUE(PumpUntil([] { return g_printPlotCode == 1; }));

  const Gtk gtk;
  ASSERT_TRUE(gtk.Loaded());
  // A name that does not exist yet: GTK asks before it overwrites a file.
  const std::string stem = wxFileName::CreateTempFileName("qv-print").utf8_string();
  const std::string path = stem + ".pdf";
  wxPrintDialogData dialogData(PdfFilePrintData(gtk, path));
  wxPrinter printer(&dialogData);
  MyPrintout printout("My printout", plot->GetCanvas());
  Dialogs().ExpectPrintDialog(wxID_NONE);  // GTK's own dialog, answered below
  wxTimer pressPrint;
  pressPrint.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (gtk.PressPrint()) pressPrint.Stop();
  });
  pressPrint.Start(100);
  bool printed = false;
  {
    Watchdog watchdog(std::chrono::seconds(60));
    printed = printer.Print(frame, &printout, true);
  }
  pressPrint.Stop();
  EXPECT_TRUE(printed) << "printer error " << wxPrinter::GetLastError();
  const std::string pdf = ReadFile(path);
  EXPECT_EQ(0u, pdf.rfind("%PDF-", 0)) << path;
  EXPECT_GT(pdf.size(), 2000u);

  // A white page with the plot's red axes and points and green labels and
  // line, as the preview shows it.
  const wxImage page = FirstPage(path);
  ASSERT_TRUE(page.IsOk()) << "pdftoppm (poppler-utils) could not render " << path;
  const PageColours colours = CountColours(page);
  EXPECT_GT(colours.white, colours.pixels * 8 / 10);
  EXPECT_LT(colours.black, colours.pixels / 100);
  EXPECT_GT(colours.red, 50);
  EXPECT_GT(colours.green, 50);
  // The whole picture, laid out on the page and scaled to its width: from
  // the axis labels near the left edge to the box near the right, from the
  // title near the top to the time label far down the page.
  const wxSize size = page.GetSize();
  EXPECT_LT(colours.plot.GetLeft(), size.x / 10);
  EXPECT_GT(colours.plot.GetRight(), size.x * 9 / 10);
  EXPECT_LT(colours.plot.GetTop(), size.y / 10);
  EXPECT_GT(colours.plot.GetBottom(), size.y * 8 / 10);
  std::remove(path.c_str());
  std::remove(stem.c_str());
}

// A job that cannot be printed (its file cannot be written) is told once,
// by the program's "Printing" box, and not also by the toolkit's log.
TEST_F(PrintToPdfTest, AFailedJobShowsOnlyThePrintingBox) {
  BuildFrame();
  ASSERT_NE(nullptr, qv::CreatePlotFrame(frame, frame->GetMainToolBar(), 1, "[Ca] in Slice 1"));
  ASSERT_TRUE(PumpUntil([] { return g_printPlotCode == 1; }));
  const Gtk gtk;
  ASSERT_TRUE(gtk.Loaded());
  *g_printData = PdfFilePrintData(gtk, "/nonexistent-folder-of-qv/plot.pdf");

  qv::test::Log().Clear();
  Dialogs().ExpectPrintDialog(wxID_NONE);
  Dialogs().ExpectMessage(
      "There was a problem printing.\nPerhaps your current printer is not set correctly?",
      "Printing");
  wxTimer pressPrint;
  pressPrint.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    if (gtk.PressPrint()) pressPrint.Stop();
  });
  pressPrint.Start(100);
  {
    Watchdog watchdog(std::chrono::seconds(60));
    qv::test::SendCommand(frame, qv::ID_MENU_PRINT);
  }
  pressPrint.Stop();
  qv::test::PumpPending();
  EXPECT_EQ(0u, Dialogs().Pending());
  EXPECT_TRUE(qv::test::Log().TextsAt(wxLOG_Error).empty())
      << qv::test::Log().TextsAt(wxLOG_Error).front();
}

}  // namespace
