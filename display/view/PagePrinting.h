#pragma once
// Print (57607), Print Preview (57608) and Print Setup (57606) of the page
// view on Qt's printer: the framework's print loop around the view's print
// job. A PDF printer needs no printing system.

class CPagoraView;
class QPrinter;

// The printer the commands share, so Print Setup's choice holds for the run.
QPrinter& PagePrinter();

// Runs a whole job on `printer`: the estimate, then one pass per page until
// the job's count is reached. Returns the number of pages printed.
int PrintPageView(CPagoraView& view, QPrinter& printer);

void RegisterPrintCommands(CPagoraView& view);
