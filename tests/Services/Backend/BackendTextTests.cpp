#include "Services/Backend/BackendDiagnosticErrorReport.h"
#include "Services/Backend/BackendTextNormalization.h"

#include <gtest/gtest.h>

namespace quorvelle {
namespace {

TEST(BackendTextTests, PromptTextIsTrimmedAndCutToNineHundredCharacters) {
    EXPECT_EQ(normalizedPromptText(std::nullopt), std::nullopt);
    EXPECT_EQ(normalizedPromptText(QStringLiteral(" \n\u00a0\t")), std::nullopt);
    EXPECT_EQ(normalizedPromptText(QStringLiteral("\n Yaz bunu \n")), QStringLiteral("Yaz bunu"));
    EXPECT_EQ(normalizedPromptText(QString(1000, QLatin1Char('x'))), QString(900, QLatin1Char('x')));
    EXPECT_EQ(normalizedPromptText(QString(900, QLatin1Char('y'))), QString(900, QLatin1Char('y')));

    // Characters as the user sees them: a flag is one character of four UTF-16 units, an accented
    // letter written with a combining mark is one character of two.
    const QString flag = QStringLiteral("\U0001F1F9\U0001F1F7");
    QString flags;
    for (int i = 0; i < 901; ++i) flags += flag;
    EXPECT_EQ(normalizedPromptText(flags)->size(), 900 * flag.size());
    const QString combined = QStringLiteral("e\u0301");
    EXPECT_EQ(normalizedPromptText(combined.repeated(950)), combined.repeated(900));
}

TEST(BackendTextTests, VocabularyHintsDropBlanksAndDuplicatesIgnoringCaseAndAccents) {
    EXPECT_EQ(normalizedVocabularyHints({}), std::nullopt);
    EXPECT_EQ(normalizedVocabularyHints({QStringLiteral("  "), QString()}), std::nullopt);
    EXPECT_EQ(normalizedVocabularyHints({QStringLiteral(" Kubernetes"), QStringLiteral("kubernetes"),
                                         QStringLiteral("Kübernetes"), QString()}),
              QStringList{QStringLiteral("Kubernetes")});
    EXPECT_EQ(normalizedVocabularyHints({QStringLiteral("Şule"), QStringLiteral("sule "), QStringLiteral("Şule Bey"),
                                         QStringLiteral("résumé"), QStringLiteral("RESUME")}),
              (QStringList{QStringLiteral("Şule"), QStringLiteral("Şule Bey"), QStringLiteral("résumé")}));
}

TEST(BackendTextTests, RedactionRemovesCredentialsAndKeepsTheRest) {
    const QString jwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U");
    struct Row {
        QString input;
        QString expected;
    };
    const QList<Row> rows = {
        {"Authorization: Bearer abc.DEF-123_x rejected", "Authorization: [redacted] rejected"},
        {"Bearer\t\tabc", "[redacted]"},
        {"bearer abc", "bearer abc"},
        {"token " + jwt + " expired", "token [redacted] expired"},
        {"eyJshort.eyJshort.abc", "eyJshort.eyJshort.abc"},
        {"url?token=abc123&x=1 next", "url?[redacted] next"},
        {"PASSWORD=hunter2, Secret=s api_key=k1 apikey=k2 API-KEY=k3", "[redacted] [redacted] [redacted] [redacted] [redacted]"},
        {"refresh_token=r1", "refresh_[redacted]"},
        {"token = spaced", "token = spaced"},
        {"REQ-8F2A status 504 PROVIDER_TIMEOUT", "REQ-8F2A status 504 PROVIDER_TIMEOUT"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input.toStdString());
        EXPECT_EQ(redactedDiagnosticText(row.input), row.expected);
    }
}

}  // namespace
}  // namespace quorvelle
