// Process-wide document and window state shared by the main window and the
// windows it opens. Main thread only.
#pragma once

class wxPrintData;
class wxPageSetupDialogData;

// Parameters changed since the last New, Open, Save or Save As.
extern bool g_modified;
// A parameter file is associated with the document (enables File > Save).
extern bool g_fileAssociated;
// Result code of the maximised plot window, 0 when none; enables printing.
extern int g_printPlotCode;
// Open channel and vesicle location windows: 0 or 1.
extern int g_locationFrameCount;
// The geometry dialog's channel (vesicle) distribution is random; its count
// spin buttons work only then.
extern bool g_channelsRandom;
extern bool g_vesiclesRandom;
// Printer and page settings, owned by the main frame while it exists.
extern wxPrintData* g_printData;
extern wxPageSetupDialogData* g_pageSetupData;
