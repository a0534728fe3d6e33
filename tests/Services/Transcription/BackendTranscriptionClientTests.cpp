#include "FakeBackendServer.h"
#include "Models/QuorvelleError.h"
#include "Services/Backend/APIKeyStoreError.h"
#include "Services/Backend/BackendAPIClient.h"
#include "Services/Transcription/BackendTranscriptionClient.h"
#include "Support/CancellationError.h"
#include "Support/TestEventLoop.h"
#include "TranscriptionTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QSet>
#include <QTimer>

namespace quorvelle {
namespace {

using test::FakeBackendServer;
using test::FakeResponse;
using test::RecordedRequest;

const QString kUpload = QStringLiteral("/v1/transcriptions");
const QString kRefresh = QStringLiteral("/v1/auth/session/refresh");
const QString kConfig = QStringLiteral("/v1/client/config");
const QString kLog = QStringLiteral("/v1/internal/log-events");

class MemoryTokenStore final : public BackendTokenStoring {
public:
    std::optional<QString> access, refresh, device, install;
    bool refuseSaves = false;

    std::optional<QString> accessToken() const override { return access; }
    std::optional<QString> refreshToken() const override { return refresh; }
    std::optional<QString> deviceID() const override { return device; }
    std::optional<QString> installID() const override { return install; }
    void saveAccessToken(const QString& value) override { save(access, value); }
    void saveRefreshToken(const QString& value) override { save(refresh, value); }
    void saveDeviceID(const QString& value) override { save(device, value); }
    void saveInstallID(const QString& value) override { save(install, value); }
    void clearSession() override { access = refresh = device = std::nullopt; }

private:
    void save(std::optional<QString>& slot, const QString& value) {
        if (refuseSaves) throw APIKeyStoreError::unexpectedStatus(-25308);
        slot = value;
    }
};

FakeResponse success(const QByteArray& text = "hello world") {
    return FakeResponse::json(200, R"({"request_id":"req-1","text":")" + text + R"("})");
}
FakeResponse providerUnavailable() {
    return FakeResponse::json(503, R"({"title":"down","code":"PROVIDER_UNAVAILABLE"})");
}
FakeResponse providerTimeout() {
    return FakeResponse::json(504, R"({"title":"slow","code":"PROVIDER_TIMEOUT"})");
}
FakeResponse unauthorized() {
    return FakeResponse::json(401, R"({"title":"Unauthorized"})");
}

const TranscriptionPromptContext kContext{QStringLiteral("Be brief."),
                                          {QStringLiteral("Kubernetes"), QStringLiteral("Grafana")},
                                          QStringLiteral("composed prompt, not sent to the cloud"),
                                          true};

class CloudClientTest : public ::testing::Test {
protected:
    FakeBackendServer server;
    QNetworkAccessManager network;
    std::shared_ptr<MemoryTokenStore> tokens = std::make_shared<MemoryTokenStore>();
    QList<double> pauses;
    std::optional<std::exception_ptr> pauseFailure;
    std::unique_ptr<BackendTranscriptionClient> client;

    void SetUp() override {
        BackendAPIClientOptions options;
        options.nowMilliseconds = [] { return qint64(0); };
        auto backend = std::make_shared<BackendAPIClient>(&network, server.baseUrl(), options);
        client = std::make_unique<BackendTranscriptionClient>(
            backend, tokens, [this](double seconds, std::stop_token) -> QCoro::Task<void> {
                pauses.append(seconds);
                if (pauseFailure) std::rethrow_exception(*pauseFailure);
                co_return;
            });
        startOver();
    }

    // Signed in as A1/R1 on device D1; the backend takes reports (when its flag says so), refreshes
    // to A2/R2, and has seen nothing yet.
    void startOver(bool reportsWanted = true) {
        tokens->access = QStringLiteral("A1");
        tokens->refresh = QStringLiteral("R1");
        tokens->device = QStringLiteral("D1");
        pauses.clear();
        server.clearScript();
        server.clearRequests();
        reporting(reportsWanted);
        server.respond("POST", kLog, FakeResponse::json(202, R"({"accepted":true})"));
        server.respond("POST", kRefresh, FakeResponse::json(200, R"({"access_token":"A2","refresh_token":"R2"})"));
    }

    void reporting(bool on) {
        server.respond(
            "GET", kConfig,
            FakeResponse::json(200, QByteArray(R"({"cache_ttl_seconds":60,"flags":{"mac_error_reporting":)") +
                                        (on ? "true" : "false") + R"(},"fallback":false})"));
    }

    void answerUploads(const QList<FakeResponse>& answers) {
        for (const FakeResponse& answer : answers)
            server.respond("POST", kUpload, answer);
    }

    QString transcribe() {
        return test::runTask(client->transcribe(test::wavClip({1, 2, 3}), QStringLiteral("prompt"), std::nullopt));
    }

    template <typename Error>
    std::optional<Error> transcribeFailing() {
        return test::failureOf<Error>(
            client->transcribe(test::wavClip({1, 2, 3}), QStringLiteral("prompt"), std::nullopt));
    }

    QList<RecordedRequest> uploads() const { return server.requestsTo(kUpload); }
    QList<QJsonObject> reports() const {
        QList<QJsonObject> bodies;
        for (const RecordedRequest& request : server.requestsTo(kLog))
            bodies.append(request.jsonObject());
        return bodies;
    }
    static QJsonObject metadataOf(const RecordedRequest& upload) {
        return QJsonDocument::fromJson(upload.multipartParts().value(0).body).object();
    }
    static QString boundaryOf(const RecordedRequest& upload) {
        return QString::fromUtf8(upload.header("Content-Type")).section(QStringLiteral("boundary="), 1);
    }
};

TEST_F(CloudClientTest, UploadsTheClipWithInstructionsHintsAndTheCleanupModeOff) {
    answerUploads({success("Merhaba dünya")});
    const CapturedAudioClip clip = test::wavClip({10, -10, 20, -20});
    EXPECT_EQ(test::runTask(client->transcribeWithContext(clip, kContext, TranscriptionPostProcessingMode::email,
                                                          QStringLiteral("tr"))),
              QStringLiteral("Merhaba dünya"));

    ASSERT_EQ(uploads().size(), 1);
    const RecordedRequest upload = uploads()[0];
    EXPECT_EQ(upload.header("Authorization"), "Bearer A1");
    EXPECT_EQ(upload.header("X-Quorvelle-Device-Id"), "D1");
    const QString boundary = boundaryOf(upload);
    EXPECT_TRUE(boundary.startsWith(QStringLiteral("QuorvelleBackendBoundary")));
    EXPECT_EQ(boundary.size(), 60);

    const QJsonObject metadata = metadataOf(upload);
    const QString key = metadata.value(QStringLiteral("idempotency_key")).toString();
    EXPECT_EQ(key.size(), 36);
    EXPECT_EQ(key, key.toUpper());
    EXPECT_EQ(metadata.value(QStringLiteral("cleanup_mode")).toString(), QStringLiteral("off"));
    EXPECT_EQ(metadata.value(QStringLiteral("language")).toString(), QStringLiteral("tr"));
    EXPECT_EQ(metadata.value(QStringLiteral("vocabulary_hints")).toArray().size(), 2);
    EXPECT_EQ(metadata.value(QStringLiteral("custom_instructions")).toString(), QStringLiteral("Be brief."));
    EXPECT_FALSE(metadata.value(QStringLiteral("focused_target")).toObject().contains(QStringLiteral("app_bundle_id")));

    // The plain operation sends its prompt as the instructions and no hints.
    transcribe();
    const QJsonObject plain = metadataOf(uploads()[1]);
    EXPECT_EQ(plain.value(QStringLiteral("custom_instructions")).toString(), QStringLiteral("prompt"));
    EXPECT_FALSE(plain.contains(QStringLiteral("vocabulary_hints")));
    EXPECT_EQ(plain.value(QStringLiteral("language")).toString(), QStringLiteral("auto"));
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(CloudClientTest, RetriesProviderFailuresTwiceWithFreshBoundariesAndOneIdempotencyKeyThenReportsOnce) {
    answerUploads({providerUnavailable(), providerTimeout(), success()});
    EXPECT_EQ(transcribe(), QStringLiteral("hello world"));
    EXPECT_EQ(pauses, (QList<double>{0.5, 1.0}));
    ASSERT_EQ(uploads().size(), 3);
    QSet<QString> keys, boundaries, requestIDs;
    for (const RecordedRequest& upload : uploads()) {
        keys.insert(metadataOf(upload).value(QStringLiteral("idempotency_key")).toString());
        boundaries.insert(boundaryOf(upload));
        requestIDs.insert(QString::fromUtf8(upload.header("X-Request-ID")));
    }
    EXPECT_EQ(keys.size(), 1);
    EXPECT_EQ(boundaries.size(), 3);
    EXPECT_EQ(requestIDs.size(), 3);
    EXPECT_TRUE(reports().isEmpty());

    startOver();
    answerUploads({providerTimeout()});
    EXPECT_EQ(transcribeFailing<QuorvelleError>(), QuorvelleError(QuorvelleErrorCase::providerTimeout));
    EXPECT_EQ(uploads().size(), 3);
    ASSERT_EQ(reports().size(), 1);
    const QJsonObject report = reports()[0];
    EXPECT_EQ(report.value(QStringLiteral("message")).toString(), QStringLiteral("providerTimeout"));
    EXPECT_EQ(report.value(QStringLiteral("status_code")).toInt(), 504);
    EXPECT_EQ(report.value(QStringLiteral("context")).toObject().value(QStringLiteral("idempotency_key")).toString(),
              metadataOf(uploads()[0]).value(QStringLiteral("idempotency_key")).toString());
    EXPECT_EQ(server.requestsTo(kLog)[0].header("Authorization"), "Bearer A1");
}

TEST_F(CloudClientTest, ARefusedTokenLeadsToOneRefreshAndASecondRound) {
    struct Case {
        const char* name;
        QList<FakeResponse> answers;
        std::optional<QuorvelleErrorCase> failure;  // none: "hello world"
        qsizetype sends;
        QList<double> pauses;
        qsizetype reports;
    };
    const QList<Case> cases{
        {"after a provider retry", {providerUnavailable(), unauthorized(), success()}, std::nullopt, 3, {0.5}, 0},
        {"refused again", {unauthorized()}, QuorvelleErrorCase::invalidAPIKey, 2, {}, 1},
        {"six sends at most",
         {providerUnavailable(), providerUnavailable(), unauthorized(), providerUnavailable(), providerUnavailable(),
          providerUnavailable()},
         QuorvelleErrorCase::providerUnavailable,
         6,
         {0.5, 1.0, 0.5, 1.0},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        answerUploads(c.answers);
        if (c.failure)
            EXPECT_EQ(transcribeFailing<QuorvelleError>()->errorCase(), *c.failure);
        else
            EXPECT_EQ(transcribe(), QStringLiteral("hello world"));
        EXPECT_EQ(uploads().size(), c.sends);
        EXPECT_EQ(pauses, c.pauses);
        EXPECT_EQ(reports().size(), c.reports);
        ASSERT_EQ(server.requestsTo(kRefresh).size(), 1);
        EXPECT_EQ(server.requestsTo(kRefresh)[0].jsonObject().value(QStringLiteral("refresh_token")).toString(),
                  QStringLiteral("R1"));
        EXPECT_EQ(tokens->access, QStringLiteral("A2"));
        EXPECT_EQ(tokens->refresh, QStringLiteral("R2"));
        EXPECT_EQ(uploads().last().header("Authorization"), "Bearer A2");
        if (c.reports > 0) {
            EXPECT_EQ(server.requestsTo(kLog)[0].header("Authorization"), "Bearer A2");
        }
    }
}

TEST_F(CloudClientTest, MissingCredentialsAndFailedRefreshesEndTheCallWithoutAReport) {
    struct Case {
        const char* name;
        std::optional<QString> access, refresh, device;
        FakeResponse refreshAnswer;
        bool storeRefuses;
        qsizetype refreshes;
    };
    const FakeResponse refreshed = FakeResponse::json(200, R"({"access_token":"A2","refresh_token":"R2"})");
    const QList<Case> cases{
        {"no tokens", std::nullopt, std::nullopt, QStringLiteral("D1"), refreshed, false, 0},
        {"empty token, refresh refused", QString(), QStringLiteral("R1"), QStringLiteral("D1"), unauthorized(), false,
         1},
        {"no device", QStringLiteral("A1"), QStringLiteral("R1"), std::nullopt, refreshed, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearScript();
        server.clearRequests();
        server.respond("POST", kRefresh, c.refreshAnswer);
        tokens->access = c.access;
        tokens->refresh = c.refresh;
        tokens->device = c.device;
        EXPECT_EQ(transcribeFailing<QuorvelleError>(), QuorvelleError(QuorvelleErrorCase::invalidAPIKey));
        EXPECT_EQ(server.requestsTo(kRefresh).size(), c.refreshes);
        EXPECT_TRUE(uploads().isEmpty());
        EXPECT_TRUE(server.requestsTo(kConfig).isEmpty());
    }

    // An empty stored token is refreshed before the first upload, like a missing one.
    server.clearScript();
    server.respond("POST", kRefresh, refreshed);
    answerUploads({success()});
    tokens->access = QString();
    tokens->device = QStringLiteral("D1");
    EXPECT_EQ(transcribe(), QStringLiteral("hello world"));
    EXPECT_EQ(uploads().last().header("Authorization"), "Bearer A2");

    // A keyring that refuses the refreshed tokens ends the call with its own error.
    server.clearScript();
    server.respond("POST", kRefresh, refreshed);
    answerUploads({unauthorized()});
    tokens->refuseSaves = true;
    EXPECT_EQ(transcribeFailing<APIKeyStoreError>()->status(), -25308);
    EXPECT_TRUE(server.requestsTo(kConfig).isEmpty());
}

TEST_F(CloudClientTest, OtherFailuresAreReportedOnceAndNotRetried) {
    struct Case {
        const char* name;
        FakeResponse answer;
        QuorvelleError expected;
        const char* message;
    };
    const QList<Case> cases{
        {"time-out", FakeResponse::json(408, R"({"title":"t"})"), QuorvelleError(QuorvelleErrorCase::requestTimedOut),
         "requestTimedOut"},
        {"undecodable", FakeResponse::json(200, R"({"status":"ok"})"),
         QuorvelleError(QuorvelleErrorCase::unexpectedRuntimeFailure), "unexpectedRuntimeFailure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        answerUploads({c.answer});
        EXPECT_EQ(transcribeFailing<QuorvelleError>(), c.expected);
        EXPECT_EQ(uploads().size(), 1);
        ASSERT_EQ(reports().size(), 1);
        EXPECT_EQ(reports()[0].value(QStringLiteral("message")).toString(), QLatin1String(c.message));
    }
    EXPECT_TRUE(pauses.isEmpty());

    // With the configuration's flag off nothing is posted, and the error is the same.
    startOver(false);
    answerUploads({FakeResponse::json(408, R"({"title":"t"})")});
    EXPECT_EQ(transcribeFailing<QuorvelleError>(), QuorvelleError(QuorvelleErrorCase::requestTimedOut));
    EXPECT_EQ(server.requestsTo(kConfig).size(), 1);
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(CloudClientTest, AFailingPauseIsReportedAndThrownAsItCame) {
    pauseFailure = std::make_exception_ptr(std::runtime_error("timer refused"));
    answerUploads({providerUnavailable()});
    EXPECT_STREQ(transcribeFailing<std::runtime_error>()->what(), "timer refused");
    ASSERT_EQ(reports().size(), 1);
    EXPECT_EQ(reports()[0].value(QStringLiteral("error_name")).toString(), QStringLiteral("runtime_error"));
}

TEST_F(CloudClientTest, AStoppedCallEndsAsCancellationAndReportsNothing) {
    // Stopped during the pause between two attempts.
    pauseFailure = std::make_exception_ptr(CancellationError());
    answerUploads({providerUnavailable()});
    EXPECT_TRUE(transcribeFailing<CancellationError>());
    EXPECT_EQ(uploads().size(), 1);

    // Stopped while the upload is on the wire: the server never answers.
    startOver();
    pauseFailure.reset();
    answerUploads({FakeResponse::silence()});
    std::stop_source stop;
    QObject::connect(&server, &FakeBackendServer::requestReceived, [&] {
        if (!uploads().isEmpty()) stop.request_stop();
    });
    EXPECT_THROW(
        test::runTask(client->transcribe(test::wavClip({1, 2, 3}), std::nullopt, std::nullopt, stop.get_token())),
        CancellationError);
    EXPECT_EQ(uploads().size(), 1);
    EXPECT_TRUE(reports().isEmpty());
}

// An error whose description is given text.
class DescribedError : public std::exception {
public:
    explicit DescribedError(QByteArray text) : m_text(std::move(text)) {}
    const char* what() const noexcept override { return m_text.constData(); }

private:
    QByteArray m_text;
};

TEST(CloudFailureReport, RedactsCredentialsBeforeCuttingToTheLimits) {
    const QString jwt = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.c2lnbmF0dXJlX3BhcnQ");
    struct Case {
        QString message;
        QString expected;
    };
    const QList<Case> cases{
        // A token that straddles the limit: cut first, its tail would slip past the patterns.
        {QString(1980, QLatin1Char('x')) + jwt, QString(1980, QLatin1Char('x')) + QStringLiteral("[redacted]")},
        {QString(1995, QLatin1Char('y')) + QStringLiteral(" Bearer abcdef"),
         QString(1995, QLatin1Char('y')) + QStringLiteral(" [red")},
    };
    for (const Case& c : cases) {
        const BackendDiagnosticErrorReport report =
            makeTranscriptionFailureReport(DescribedError(c.message.toUtf8()), std::nullopt, QStringLiteral("KEY"));
        EXPECT_LE(report.message.size(), 2000);
        EXPECT_FALSE(report.message.contains(QStringLiteral("eyJ"))) << report.message.right(60).toStdString();
        EXPECT_FALSE(report.message.contains(QStringLiteral("hunter2")));
        EXPECT_EQ(report.message, c.expected);
    }

    BackendRequestDiagnosticContext context{QStringLiteral("req token=visible"), 401,
                                            QStringLiteral("BAD secret=shh ") + jwt, 1234};
    const BackendDiagnosticErrorReport report = makeTranscriptionFailureReport(
        QuorvelleError(QuorvelleErrorCase::invalidAPIKey), context, QStringLiteral("KEY"));
    EXPECT_EQ(report.message, QStringLiteral("invalidAPIKey"));
    EXPECT_EQ(report.requestID, QStringLiteral("req token=visible"));  // ids are not redacted
    EXPECT_EQ(report.errorCode, QStringLiteral("BAD [redacted] [redacted]"));
}

}  // namespace
}  // namespace quorvelle
