#include "Services/Backend/BackendDiagnosticErrorReport.h"

#include <QList>

#include <gtest/gtest.h>

namespace quorvelle {
namespace {

TEST(BackendTextTests, RedactionRemovesCredentialsAndKeepsTheRest) {
    const QString jwt =
        QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U");
    const QList<QPair<QString, QString>> rows = {
        {"Authorization: Bearer abc.DEF-123_x rejected", "Authorization: [redacted] rejected"},
        {"bearer abc", "[redacted]"},
        {"Bearer ab+c/d~e== sent", "[redacted] sent"},
        {"token " + jwt + " expired", "token [redacted] expired"},
        {"url?token=abc123&x=1 next", "url?[redacted] next"},
        {"PASSWORD=hunter2, Secret=s api_key=k1 apikey=k2 API-KEY=k3",
         "[redacted] [redacted] [redacted] [redacted] [redacted]"},
        {"refresh_token=r1", "refresh_[redacted]"},
        {"token = spaced", "[redacted]"},
        {R"(body {"access_token":"abc\"def","user":"ann"})", R"(body {[redacted],"user":"ann"})"},
        {R"({"Password" : "hunter2"})", R"({[redacted]})"},
        {"password: hunter2 next", "[redacted] next"},
        {"Authorization: Basic dXNlcjpwYXNz", "Authorization: [redacted]"},
        {"fetch https://ann:pw@host.io/x failed", "fetch https://[redacted]@host.io/x failed"},
        // Look-alikes stay.
        {"see https://host.io/a?mail=a@b.io", "see https://host.io/a?mail=a@b.io"},
        {"Basic plan", "Basic plan"},
        {"max_tokens = 5", "max_tokens = 5"},
        {"REQ-8F2A status 504 PROVIDER_TIMEOUT", "REQ-8F2A status 504 PROVIDER_TIMEOUT"},
    };
    for (const auto& [input, expected] : rows)
        EXPECT_EQ(redactedDiagnosticText(input).toStdString(), expected.toStdString());
}

}  // namespace
}  // namespace quorvelle
