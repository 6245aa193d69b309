// The document of one printer DC: the page being drawn and the PDF the
// finished pages go into, written to the output file or, for a queue of
// the print server, to a temporary file handed to the server at the end.
#pragma once

#include "GdiSurfaceHost.h"
#include "WinPrint.h"

#include <string>

struct _cairo_surface;

class PrinterPages
{
public:
    // nCopies: the copies a queue makes of every document.
    PrinterPages(std::string destination, std::string output, int nCopies);
    ~PrinterPages();
    PrinterPages(const PrinterPages&) = delete;
    PrinterPages& operator=(const PrinterPages&) = delete;

    // Whether the destination is one the DC can print to.
    static bool IsDestination(const std::string& destination);

    // The Win32 results: > 0 on success, SP_ERROR or SP_APPABORT.
    int StartDoc(const DOCINFOA& info);
    int StartPage();
    int EndPage(HDC hdc);
    int EndDoc();
    int AbortDoc();
    void SetAbortProc(ABORTPROC proc) { m_abortProc = proc; }

    // The page being drawn; empty between pages.
    GdiSurfaceInfo GetPage() const;

private:
    bool IsFile() const;
    void DropPage();
    // Where the PDF of the output file is written while the job runs.
    std::string PathToWrite() const;
    // Finishes the PDF; when bKeep it takes the output's place, else it
    // goes and the output stays as it was.
    bool CloseDocument(bool bKeep);

    std::string m_destination;
    std::string m_output;
    std::string m_title;
    std::string m_pdfPath;
    // The output path, or a file beside it the finished PDF replaces it by.
    std::string m_writePath;
    int m_nCopies;
    ABORTPROC m_abortProc = nullptr;
    _cairo_surface* m_pPdf = nullptr;
    _cairo_surface* m_pPage = nullptr;
    int m_nJob = 0;
};
