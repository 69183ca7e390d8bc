/*
 * Defines the shared globals declared in app_globals.h, starting with no changes, no file, no plot
 * or location window and no print settings.
 */
#include "app_globals.h"

bool g_modified = false;
bool g_fileAssociated = false;
int g_printPlotCode = 0;
int g_locationFrameCount = 0;
bool g_channelsRandom = false;
bool g_vesiclesRandom = false;
wxPrintData* g_printData = nullptr;
wxPageSetupDialogData* g_pageSetupData = nullptr;
