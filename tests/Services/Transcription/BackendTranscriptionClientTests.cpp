#include "FakeBackendServer.h"
#include "Models/QuorvelleError.h"
#include "Services/Account/InMemoryKeyring.h"
#include "Services/Backend/APIKeyStoreError.h"
#include "Services/Backend/BackendAPIClient.h"
#include "Services/Backend/BackendDiagnosticErrorReport.h"
#include "Services/Backend/KeychainBackendTokenStore.h"
#include "Services/Transcription/BackendTranscriptionClient.h"
#include "Support/CancellationError.h"
#include "Support/TestEventLoop.h"
#include "TranscriptionTestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSet>
#include <QUuid>

namespace quorvelle {
namespace {

using test::FakeBackendServer;
using test::FakeResponse;
using test::RecordedRequest;
using Case = QuorvelleErrorCase;

const QString kUpload = "/v1/transcriptions", kRefresh = "/v1/auth/session/refresh", kConfig = "/v1/client/config",
              kLog = "/v1/internal/log-events";
const QString kAccessItem = "quorvelle.backend.access-token", kRefreshItem = "quorvelle.backend.refresh-token",
              kDeviceItem = "quorvelle.backend.device-id";

const FakeResponse kSuccess = FakeResponse::json(200, R"({"request_id":"req-1","text":"hello world"})");
const FakeResponse kUnavailable = FakeResponse::json(503, R"({"title":"down","code":"PROVIDER_UNAVAILABLE"})");
const FakeResponse kTimeout = FakeResponse::json(504, R"({"title":"slow","code":"PROVIDER_TIMEOUT"})");
const FakeResponse kRefused = FakeResponse::json(401, R"({"title":"Unauthorized"})");
const FakeResponse kTimedOut = FakeResponse::json(408, R"({"title":"t"})");
const FakeResponse kRefreshed = FakeResponse::json(200, R"({"access_token":"A2","refresh_token":"R2"})");

class CloudClientTest : public ::testing::Test {
protected:
    FakeBackendServer server;
    QNetworkAccessManager network;
    std::shared_ptr<test::InMemoryKeyring> keyring = std::make_shared<test::InMemoryKeyring>();
    std::shared_ptr<KeychainBackendTokenStore> tokens;
    QList<double> pauses;
    std::optional<std::exception_ptr> pauseFailure;
    std::unique_ptr<BackendTranscriptionClient> client;

    // A new client and token store, signed in as A1/R1 on device D1, with a backend that takes
    // reports (when its flag says so), answers refreshes and uploads as given (the last answer
    // repeats), and has seen nothing yet.
    void startOver(const QList<FakeResponse>& uploadAnswers = {}, bool reportsWanted = true,
                   const FakeResponse& refreshAnswer = kRefreshed) {
        keyring->items = {{kAccessItem, "A1"}, {kRefreshItem, "R1"}, {kDeviceItem, "D1"}};
        tokens = std::make_shared<KeychainBackendTokenStore>(KeychainBackendTokenStore::standard(keyring));
        client = std::make_unique<BackendTranscriptionClient>(
            std::make_shared<BackendAPIClient>(&network, server.baseUrl()), tokens,
            [this](double seconds, std::stop_token) -> QCoro::Task<void> {
                pauses.append(seconds);
                if (pauseFailure) std::rethrow_exception(*pauseFailure);
                co_return;
            });
        pauses.clear();
        server.clearScript();
        server.clearRequests();
        server.respond(
            "GET", kConfig,
            FakeResponse::json(200, QByteArray(R"({"cache_ttl_seconds":60,"flags":{"mac_error_reporting":)") +
                                        (reportsWanted ? "true" : "false") + R"(},"fallback":false})"));
        server.respond("POST", kLog, FakeResponse::json(202, R"({"accepted":true})"));
        server.respond("POST", kRefresh, refreshAnswer);
        for (const FakeResponse& answer : uploadAnswers)
            server.respond("POST", kUpload, answer);
    }

    QCoro::Task<QString> start(std::stop_token stop = {}) {
        return client->transcribe(test::wavClip({1, 2, 3}), QStringLiteral("prompt"), std::nullopt, stop);
    }

    QList<RecordedRequest> uploads() const { return server.requestsTo(kUpload); }
    QList<RecordedRequest> reports() const { return server.requestsTo(kLog); }
    static QJsonObject jsonObject(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }
    static QJsonObject metadataOf(const RecordedRequest& upload) {
        return jsonObject(upload.multipartParts().value(0).body);
    }
};

TEST_F(CloudClientTest, UploadsTheClipWithInstructionsHintsAndTheCleanupModeOff) {
    startOver({kSuccess});
    const TranscriptionPromptContext context{"Be brief.", {"Kubernetes", "Grafana"}, "composed, not sent", true};
    const CapturedAudioClip clip = test::wavClip({10, -10, 0x0a0d, 0x2d2d});  // CR LF - - inside the audio
    EXPECT_EQ(test::runTask(client->transcribeWithContext(clip, context, TranscriptionPostProcessingMode::email, "tr")),
              QStringLiteral("hello world"));
    ASSERT_EQ(uploads().size(), 1);
    EXPECT_EQ(uploads()[0].header("Authorization") + " " + uploads()[0].header("X-Quorvelle-Device-Id"),
              "Bearer A1 D1");
    // The server's parser takes only a well-framed envelope.
    const QList<test::MultipartPart> parts = uploads()[0].multipartParts();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].headers, (test::HeaderList{{"Content-Disposition", "form-data; name=\"metadata\""}}));
    EXPECT_EQ(parts[1].headers,
              (test::HeaderList{{"Content-Disposition", "form-data; name=\"audio\"; filename=\"recording.wav\""},
                                {"Content-Type", "audio/wav"}}));
    EXPECT_EQ(parts[1].body, clip.data);
    QJsonObject metadata = metadataOf(uploads()[0]);
    const QString key = metadata.take("idempotency_key").toString();
    EXPECT_EQ(QUuid::fromString(key).toString(QUuid::WithoutBraces).toUpper(), key);
    EXPECT_EQ(metadata, jsonObject(R"({"language":"tr","custom_instructions":"Be brief.","cleanup_mode":"off",)"
                                   R"("vocabulary_hints":["Kubernetes","Grafana"],"client_duration_ms":0,)"
                                   R"("focused_target":{"secure":false}})"));

    // The credentials come from the keyring once, not at every upload; a sign-out forgets them.
    const int reads = keyring->reads;
    EXPECT_EQ(test::runTask(start()), QStringLiteral("hello world"));
    EXPECT_EQ(keyring->reads, reads);
    tokens->clearSession();
    EXPECT_EQ(test::failureOf<QuorvelleError>(start()), QuorvelleError(Case::invalidAPIKey));
}

TEST_F(CloudClientTest, RetriesProviderFailuresAndRefreshesARefusedTokenOnceThenReportsTheFailureOrThePause) {
    struct Row {
        QList<FakeResponse> answers;
        const char* failure;  // the error's case, which the report names; none: "hello world" and no report
        qsizetype sends;
        QList<double> pauses;
        bool refreshed;
    };
    const QList<Row> rows{
        {{kUnavailable, kTimeout, kSuccess}, nullptr, 3, {0.5, 1.0}, false},
        {{kTimeout}, "providerTimeout", 3, {0.5, 1.0}, false},
        {{kUnavailable, kRefused, kSuccess}, nullptr, 3, {0.5}, true},
        {{kRefused}, "invalidAPIKey", 2, {}, true},
        // Six sends at most: three with the old token, three with the new one.
        {{kUnavailable, kUnavailable, kRefused, kUnavailable}, "providerUnavailable", 6, {.5, 1, .5, 1}, true},
        {{kTimedOut}, "requestTimedOut", 1, {}, false},  // never retried
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(&row - &rows.front());
        startOver(row.answers);
        if (row.failure)
            EXPECT_TRUE(test::failureOf<QuorvelleError>(start()));
        else
            EXPECT_EQ(test::runTask(start()), QStringLiteral("hello world"));
        ASSERT_EQ(uploads().size(), row.sends);
        EXPECT_EQ(pauses, row.pauses);
        // Every attempt is the same upload to the backend, in a fresh envelope.
        QSet<QString> keys;
        QSet<QByteArray> boundaries, requestIDs;
        for (const RecordedRequest& upload : uploads()) {
            keys.insert(metadataOf(upload).value("idempotency_key").toString());
            boundaries.insert(upload.header("Content-Type"));
            requestIDs.insert(upload.header("X-Request-ID"));
        }
        EXPECT_EQ(keys.size(), 1);
        EXPECT_EQ(boundaries.size(), row.sends);
        EXPECT_EQ(requestIDs.size(), row.sends);

        EXPECT_EQ(server.requestsTo(kRefresh).size(), row.refreshed ? 1 : 0);
        EXPECT_EQ(tokens->refreshToken(), row.refreshed ? "R2" : "R1");
        const QByteArray bearer = row.refreshed ? "Bearer A2" : "Bearer A1";
        EXPECT_EQ(uploads().last().header("Authorization"), bearer);
        ASSERT_EQ(reports().size(), row.failure ? 1 : 0);
        if (!row.failure) continue;
        const QJsonObject report = reports()[0].jsonObject();
        EXPECT_EQ(report.value("message"), row.failure);
        EXPECT_EQ(report.value("context").toObject().value("idempotency_key"), *keys.begin());
        EXPECT_EQ(reports()[0].header("Authorization"), bearer);
    }

    startOver({kTimedOut}, false);
    EXPECT_EQ(test::failureOf<QuorvelleError>(start()), QuorvelleError(Case::requestTimedOut));
    EXPECT_EQ(server.requestsTo(kConfig).size(), 1);
    EXPECT_TRUE(reports().isEmpty());

    pauseFailure = std::make_exception_ptr(std::runtime_error("timer refused"));
    startOver({kUnavailable});
    EXPECT_STREQ(test::failureOf<std::runtime_error>(start())->what(), "timer refused");
    ASSERT_EQ(reports().size(), 1);
    EXPECT_EQ(reports()[0].jsonObject().value("error_name").toString(), QStringLiteral("runtime_error"));

    pauseFailure = std::make_exception_ptr(CancellationError());
    startOver({kUnavailable});
    EXPECT_TRUE(test::failureOf<CancellationError>(start()));
    EXPECT_EQ(uploads().size(), 1);
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(CloudClientTest, MissingCredentialsAndFailedRefreshesEndTheCallWithoutAReport) {
    struct Row {
        const char* name;
        QStringList removed;
        std::optional<QByteArray> access;  // stored in place of A1
        FakeResponse refreshAnswer;
        qsizetype refreshes;
    };
    const QList<Row> rows{
        {"empty token, refresh refused", {}, "", kRefused, 1},
        {"token not text, refresh refused", {}, QByteArray("\xff\xfe", 2), kRefused, 1},
        {"no tokens at all", {kAccessItem, kRefreshItem}, std::nullopt, kRefreshed, 0},
        {"no device", {kDeviceItem}, std::nullopt, kRefreshed, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        startOver({kSuccess}, true, row.refreshAnswer);
        for (const QString& item : row.removed)
            keyring->items.remove(item);
        if (row.access) keyring->items.insert(kAccessItem, *row.access);
        EXPECT_EQ(test::failureOf<QuorvelleError>(start()), QuorvelleError(Case::invalidAPIKey));
        EXPECT_EQ(server.requestsTo(kRefresh).size(), row.refreshes);
        EXPECT_TRUE(uploads().isEmpty());
        EXPECT_TRUE(server.requestsTo(kConfig).isEmpty());
    }

    startOver({kRefused});
    keyring->refusedWrites.insert(kAccessItem, -25308);
    EXPECT_EQ(test::failureOf<APIKeyStoreError>(start())->status(), -25308);
    EXPECT_TRUE(server.requestsTo(kConfig).isEmpty());
}

TEST(CloudFailureReport, RedactsCredentialsBeforeCuttingToTheLimits) {
    const QString jwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.c2lnbmF0dXJlX3BhcnQ");
    const QList<QPair<QString, QString>> rows{
        // A token that straddles the limit: cut first, its tail would slip past the patterns.
        {QString(1980, 'x') + jwt, QString(1980, 'x') + QStringLiteral("[redacted]")},
        {QString(1995, 'y') + QStringLiteral(" Bearer abcdef"), QString(1995, 'y') + QStringLiteral(" [red")},
    };
    for (const auto& [message, expected] : rows) {
        EXPECT_EQ(
            makeTranscriptionFailureReport(std::runtime_error(message.toStdString()), std::nullopt, "KEY").message,
            expected);
    }
    const QString requestID = QStringLiteral("req token=visible") + QString(300, 'i');
    const BackendRequestDiagnosticContext context{requestID, 401, "BAD secret=shh " + jwt, 1234};
    const BackendDiagnosticErrorReport report =
        makeTranscriptionFailureReport(QuorvelleError(Case::invalidAPIKey), context, QStringLiteral("KEY"));
    EXPECT_EQ(report.requestID, requestID.left(200));  // ids are cut, not redacted
    EXPECT_EQ(report.errorCode, QStringLiteral("BAD [redacted] [redacted]"));
}

// A server's text may be as long as it likes; the redaction runs on the main thread and must not
// stall it. Each word is shaped to make a pattern that backtracks take quadratic time.
TEST(CloudFailureReport, AHundredThousandCharacterWordIsRedactedFarUnderASecondAtEveryEntry) {
    const qsizetype length = 100'000;
    const QList<QString> words{
        QString(length, 'a'),
        QStringLiteral("eyJ").repeated(length / 3),
        QStringLiteral("\"") + QStringLiteral("token").repeated(length / 5),
        QStringLiteral("a@") + QStringLiteral("b.").repeated(length / 2),
        QStringLiteral("token ") + QStringLiteral("x1").repeated(length / 2),
    };
    for (const QString& word : words) {
        QElapsedTimer clock;
        clock.start();
        redactedDiagnosticText(word);
        const BackendRequestDiagnosticContext context{std::nullopt, 400, word, 1};
        makeTranscriptionFailureReport(std::runtime_error(word.toStdString()), context, QStringLiteral("KEY"));
        EXPECT_LT(clock.elapsed(), 1000) << word.left(12).toStdString();
    }
}

}  // namespace
}  // namespace quorvelle
