#include "Services/Backend/BackendDiagnosticErrorReport.h"

#include <QList>

#include <gtest/gtest.h>

namespace quorvelle {
namespace {

TEST(BackendTextTests, RedactionRemovesCredentialsAndKeepsTheRest) {
    const QString jwt =
        QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U");
    struct Row {
        QString input;
        QString expected;
    };
    const QList<Row> rows = {
        {"Authorization: Bearer abc.DEF-123_x rejected", "Authorization: [redacted] rejected"},
        {"bearer abc", "[redacted]"},
        {"Bearer ab+c/d~e== sent", "[redacted] sent"},
        {"token " + jwt + " expired", "token [redacted] expired"},
        {"url?token=abc123&x=1 next", "url?[redacted] next"},
        {"PASSWORD=hunter2, Secret=s api_key=k1 apikey=k2 API-KEY=k3",
         "[redacted] [redacted] [redacted] [redacted] [redacted]"},
        {"refresh_token=r1", "refresh_[redacted]"},
        {"token = spaced", "[redacted]"},
        {"max_tokens = 5", "max_tokens = 5"},
        {"REQ-8F2A status 504 PROVIDER_TIMEOUT", "REQ-8F2A status 504 PROVIDER_TIMEOUT"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input.toStdString());
        EXPECT_EQ(redactedDiagnosticText(row.input), row.expected);
    }
}

}  // namespace
}  // namespace quorvelle
