// The print dialog answered as by a user who chooses "Print to file (PDF)"
// and names the file: a hook for SetModalAnswerHook that leaves every other
// modal window to run on.
#pragma once

#include "ModalAnswers.h"
#include "WinDialog.h"
#include "WinPrintDialog.h"

#include <optional>
#include <string>

inline ModalAnswerHook PrintToFileAnswer(const std::string& path)
{
    return [path](const ModalRequest& request) -> std::optional<INT_PTR>
    {
        if (request.kind != enModalKind::PrintDialog)
            return std::nullopt;
        SetPrintDialogChoice(PrintDialogChoice{GDI_PRINT_TO_FILE, path, 1});
        return IDOK;
    };
}
