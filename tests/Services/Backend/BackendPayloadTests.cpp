#include "BackendTestSupport.h"

#include "Services/Backend/BackendDiagnosticErrorReport.h"
#include "Services/Backend/BackendWireCoding.h"
#include "Support/HomeFolderInMessages.h"

#include <QDir>

namespace quorvelle::test {
namespace {

QJsonObject metadataOf(const BackendTranscriptionRequest& request) {
    return jsonObject(makeTranscriptionMetadataJSON(request).toUtf8());
}

TEST(BackendPayloadTests, MetadataHoldsOnlyTheRequiredKeysWhenNothingElseIsGiven) {
    BackendTranscriptionRequest request;
    request.idempotencyKey = QStringLiteral("K");
    request.clip.duration = 2.9999;
    request.prompt = QStringLiteral("  \n\t ");
    request.vocabularyHints = {QStringLiteral(" "), QString()};
    request.cleanupMode = TranscriptionPostProcessingMode::email;
    const QByteArray fixed = R"("client_duration_ms":2999,"cleanup_mode":"email","focused_target":{"secure":false})";
    EXPECT_EQ(metadataOf(request), jsonObject(R"({"idempotency_key":"K","language":"auto",)" + fixed + "}"));

    request.languageCode = QStringLiteral("tr");
    request.prompt = QStringLiteral("  Kısa yaz.\n");
    request.vocabularyHints = {" Kubernetes", "kubernetes", "Kübernetes", QString(), "Quorvelle"};
    EXPECT_EQ(metadataOf(request),
              jsonObject(R"({"idempotency_key":"K","language":"tr","custom_instructions":"Kısa yaz.",)"
                         R"("vocabulary_hints":["Kubernetes","Quorvelle"],)" +
                         fixed + "}"));
}

TEST(BackendPayloadTests, TheFocusedTargetIsSecureOnlyForTheSecureSubrole) {
    using S = std::optional<QString>;
    const QList<std::tuple<S, S, S, QByteArray>> rows = {
        {"gedit", "AXTextField", "AXSecureTextField",
         R"({"app_bundle_id":"gedit","role":"AXTextField","secure":true})"},
        {{}, "AXSecureTextField", "AXSearchField", R"({"role":"AXSecureTextField","secure":false})"},
        {"kate", "AXTextArea", {}, R"({"app_bundle_id":"kate","role":"AXTextArea","secure":false})"},
    };
    for (const auto& [bundle, role, subrole, expected] : rows) {
        BackendTranscriptionRequest request;
        request.focusedTarget = FocusedTargetSnapshot{};
        request.focusedTarget->app.bundleIdentifier = bundle;
        request.focusedTarget->element.role = role;
        request.focusedTarget->element.subrole = subrole;
        EXPECT_EQ(metadataOf(request).value("focused_target").toObject(), jsonObject(expected));
    }
}

TEST(BackendPayloadTests, RedactionRemovesCredentialsAndKeepsTheRest) {
    const QString jwt =
        QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U");
    const QList<QPair<QString, QString>> rows = {
        {"Authorization: Bearer abc.DEF-123_x rejected", "Authorization: [redacted] rejected"},
        {"bearer abc, Bearer ab+c/d~e== sent", "[redacted], [redacted] sent"},
        {"token " + jwt + " expired", "token [redacted] expired"},
        {"url?token=abc123&x=1 next", "url?[redacted] next"},
        {"PASSWORD=hunter2, Secret=s api_key=k1 apikey=k2 API-KEY=k3",
         "[redacted] [redacted] [redacted] [redacted] [redacted]"},
        {"refresh_token=r1", "refresh_[redacted]"},
        {"token = spaced", "[redacted]"},
        {R"(body {"access_token":"abc\"def","user":"ann"})", R"(body {[redacted],"user":"ann"})"},
        {R"({"Password" : "hunter2"})", R"({[redacted]})"},
        // A "name: value" line loses the rest of the line: a password may hold blanks.
        {"password: hunter2 next", "[redacted]"},
        {"passwd: a b\nnext line", "[redacted]\nnext line"},
        {"refresh token rt_9fK2x expired; token ab_c", "refresh token [redacted] expired; token [redacted]"},
        {"jwt eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.ab, eyJhbGciOiJub25lIn0.eyJzdWIiOiIxIn0. end",
         "jwt [redacted], [redacted] end"},
        {"Authorization: Basic dXNlcjpwYXNz", "Authorization: [redacted]"},
        {"fetch https://ann:pw@host.io/x failed", "fetch https://[redacted]@host.io/x failed"},
        {"passwd=hunter2 PWD: x, mail ann.lee+q@mail.example.co.uk.", "[redacted] [redacted]"},
        {"mail ann.lee+q@mail.example.co.uk.", "mail [redacted]."},
        {QDir::homePath() + "/Music/a.wav and /home/bob/b.wav", "~/Music/a.wav and /home/[redacted]/b.wav"},
    };
    for (const auto& [input, expected] : rows)
        EXPECT_EQ(redactedDiagnosticText(input).toStdString(), expected.toStdString());
    for (const QString kept : {"see https://host.io/pkg@v2", "Basic plan", "max_tokens = 5", "REQ-8F2A status 504",
                               "the token expired", "refresh token rejected"})
        EXPECT_EQ(redactedDiagnosticText(kept), kept);
}

// ICU gives up on a search over a run of about a million characters. What it could not search may
// hold the credential: the text is cut there, matches before it replaced as usual.
TEST(BackendPayloadTests, RedactionCutsTheTextWhereAPatternCannotFinishItsSearch) {
    const QString run(1'000'000, u'a');
    const QList<QPair<QString, QString>> rows = {
        {"Bearer " + run, "[redacted]"},
        {"token=" + run, "[redacted]"},
        {"password: " + run, "[redacted]"},
        {R"({"token":")" + run + R"("})", "[redacted]"},
        {"Bearer abc, Bearer " + run, "[redacted][redacted]"},
    };
    for (const auto& [input, expected] : rows) {
        const QString redacted = redactedDiagnosticText(input);
        EXPECT_EQ(redacted, expected) << input.left(20).toStdString() << ": " << redacted.size() << " characters, "
                                      << redacted.left(40).toStdString();
    }
}

// Each of the 64 base64url letters carries a web token on, in every segment; each character next
// to their ranges, or around a token in a text, ends it.
TEST(BackendPayloadTests, WebTokensHoldEveryBase64UrlLetterAndEndAtAnyOtherCharacter) {
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");
    for (const QChar letter : alphabet) {
        const QString segment(8, letter);
        EXPECT_EQ(redactedDiagnosticText("jwt eyJ" + segment + "." + segment + "." + segment + " end"),
                  QStringLiteral("jwt [redacted] end"))
            << "letter " << QString(letter).toStdString();
    }
    const QString token = QStringLiteral("eyJhbGciOiJI.eyJzdWIiOiIx.c2ln");
    for (const QChar boundary : QStringLiteral("/:@[`{.+=~ ,;\"'\t\n\u00e9")) {
        EXPECT_EQ(redactedDiagnosticText(token + boundary + "tail"), QStringLiteral("[redacted]") + boundary + "tail")
            << "boundary " << QString(boundary).toStdString();
    }
}

QStringList g_printed;

// Warnings go to stderr, where anyone reading a pasted log sees them: the home folder shows as "~",
// a folder that merely begins like it and a home-named folder inside another stay as they are.
TEST(WarningsOnStderr, ShowTheHomeFolderAsTilde) {
    const QString home = QDir::homePath();
    const QtMessageHandler original =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { g_printed << text; });
    hideHomeFolderInMessages();
    qWarning("Cannot write %s", qUtf8Printable(home + "/.config/q.json"));
    qWarning("Kept %s", qUtf8Printable(home + "x/a and /srv" + home + " and '" + home + "'"));
    qInstallMessageHandler(original);
    EXPECT_EQ(g_printed,
              (QStringList{"Cannot write ~/.config/q.json", "Kept " + home + "x/a and /srv" + home + " and '~'"}));
}

}  // namespace
}  // namespace quorvelle::test
