#pragma once

#include <QString>

#include <optional>

namespace quorvelle {

// One error report for the backend's log, made by the caller of the client after a failed call.
struct BackendDiagnosticErrorReport {
    QString errorName;
    QString message;
    std::optional<QString> requestID;
    std::optional<QString> route;
    std::optional<QString> contextLabel;
    std::optional<qint64> statusCode;
    std::optional<QString> errorCode;
    std::optional<qint64> elapsedMilliseconds;
    std::optional<QString> idempotencyKey;
    std::optional<QString> stack;
};

// Replaces every bearer or basic credential, JSON web token and token/secret/password/API-key value
// (assigned, after a colon or as a JSON member) in the text with "[redacted]", and the user part of
// an address ("https://user:pass@host") and e-mail addresses; the user's home folder becomes "~"
// and any other under /home loses its name. A report or a diagnostics event thus carries neither
// a credential nor who the user is. Where a pattern cannot finish its search (a run of about a
// million characters), the rest of the text from there is replaced too.
QString redactedDiagnosticText(const QString& text);

}  // namespace quorvelle
