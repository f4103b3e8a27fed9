// SPDX-License-Identifier: GPL-3.0-or-later
#include "controller/login_controller.h"

#include "network/answer_reader.h"
#include "network/api_service.h"
#include "network/back_office_time.h"
#include "network/network_access.h"
#include "network/outgoing_request.h"
#include "network/service_access.h"
#include "offline_store/login_record_store.h"
#include "settings/login_preferences.h"
#include "settings/shop_context.h"
#include "utils/console.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <cmath>
#include <stdexcept>
#include <unicode/ucnv.h>

namespace {

// Raised for a login answer that can't be used. continueAfterLogin catches it as a std::exception,
// writes its text to the console and ends the step, so it doesn't reach whoever called login.
class LoginFailure : public std::runtime_error
{
public:
    explicit LoginFailure(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// A number gives its decimal digits (42, not 42.0); text stays as it is. A number
// beyond what a 64-bit id holds (1e300) is no shop id: refused, not converted.
QString shopIdText(const QJsonValue &value)
{
    // Text isn't parsed as a number, so "0042" keeps its leading zeros.
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        // toInteger gives 0 for what is not a whole number within qint64's range.
        const qint64 whole = value.toInteger();
        // A whole of 0 has two meanings, a real 0 or a number toInteger could not convert, and the
        // comparison with 0 tells them apart: 0 returns "0", while 42.5 also gives whole 0 but
        // goes on to the checks below.
        if (whole != 0 || number == 0)
            return QString::number(whole);
        constexpr double kBeyondQint64 = 9223372036854775808.0; // 2^63
        // Fractions within the range end up here: 42.5 becomes "42.5". Seventeen significant
        // digits are enough to tell any two doubles apart.
        if (std::isfinite(number) && std::abs(number) < kBeyondQint64)
            return QString::number(number, 'g', 17);
        throw LoginFailure(QStringLiteral("\"shop_id\" is a number too large for a shop id"));
    }
    // Reached for a missing or null id as well as for a boolean, an array or an object.
    throw LoginFailure(QStringLiteral("\"shop_id\" is neither a number nor text"));
}

// The refusal's "message" as text; an absent or null message shows as empty text.
QString messageText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Double:
    case QJsonValue::Bool:
        // A JSON document holds an array or an object at its top, not a bare value. So the value
        // is wrapped in a one-element array and the brackets are cut off again: true is written as
        // "[true]" and comes out as "true".
        return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default: return {};
    }
}

// The general text for the screen, used by getTerminalList both when the stored shop id can't be
// read and when a 200 answer can't be used. The exact cause goes to the console.
QString unreadableTerminalList()
{
    return LoginController::tr("The back office's terminal list could not be read. Please try again.");
}

// Finds the charset parameter in any letter case, with or without quotes: text/html;
// charset="utf-8" gives utf-8. The result is empty when the header names none.
QString charsetOf(const QByteArray &contentType)
{
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charset.match(QString::fromLatin1(contentType));
    return match.hasMatch() ? match.captured(1) : QString();
}

// Decodes with the charset the content type names, Latin-1 when it names none.
QString decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    const QString charset = charsetOf(contentType);
    if (charset.isEmpty())
        return QString::fromLatin1(body);
    UErrorCode status = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(charset.toLatin1().constData(), &status);
    // When opening fails there is no converter to close, so throwing here leaks nothing.
    if (U_FAILURE(status))
        throw std::runtime_error(QStringLiteral("unknown charset \"%1\"").arg(charset).toStdString());
    // Room for two UTF-16 units per byte and one more, so a body of 10 bytes gets 21. Were it
    // still too small, ICU would report an overflow, which the status check below turns into an
    // exception.
    QString text(body.size() * 2 + 1, Qt::Uninitialized);
    const int32_t length = ucnv_toUChars(converter, reinterpret_cast<UChar *>(text.data()), int32_t(text.size()),
                                         body.constData(), int32_t(body.size()), &status);
    // Closed before the status is looked at, because the throw below would otherwise leave the
    // converter open.
    ucnv_close(converter);
    if (U_FAILURE(status))
        throw std::runtime_error(QStringLiteral("cannot decode the answer as %1").arg(charset).toStdString());
    // Cuts off the tail that was neither initialised nor written by the converter.
    text.truncate(length);
    return text;
}

} // namespace

// The translation is looked up at run time by the English text itself, so a text must be marked
// for translation in the LoginController context to be found. Without a translation the text comes
// back unchanged.
QString LoginController::shown(const QString &text)
{
    return tr(text.toUtf8().constData());
}

LoginController::LoginController(ServiceAccess &services, ShopContext &shop, LoginRecordStore *rememberedLogins,
                                 QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_shop(shop)
    , m_rememberedLogins(rememberedLogins)
{
}

// Falls back to the services' limits at each call instead of storing them, so a request uses what
// they are when it is made.
RequestLimits LoginController::limits() const
{
    return m_limits.value_or(m_services.limits());
}

void LoginController::login(const ScreenSteps &screen, const QString &email, const QString &password, bool rememberMe,
                            std::function<void()> finished)
{
    // A service for every attempt, with the limits in force at the time.
    auto *api = new ApiService(m_services.network().manager(), m_services.successes(), limits(), this);
    // Becomes null when the controller is destroyed, which lets the callback find out before it
    // touches any member.
    QPointer<LoginController> self(this);
    api->loginUser(
        m_services.urls().login(email, password, BackOfficeTime::now()), password,
        [self, api, screen, email, password, rememberMe, finished = std::move(finished)](const ApiResult &result) {
            // Deleted later rather than at once, since this callback is run by the service object
            // itself.
            api->deleteLater();
            if (!self) {
                if (finished)
                    finished();
                return;
            }
            // A request that failed although the back office answered ends with the console line
            // alone; the toast is for the case without an answer.
            if (!result.ok) {
                Console::line(QStringLiteral("login error : ") + result.error);
                // Without this the user would not know whether to wait or to try again.
                if (!result.answered() && screen.showFailure)
                    screen.showFailure(shown(result.certificateRefused ? certificateNotTrustedText : noAnswerText));
                if (finished)
                    finished();
                return;
            }
            self->continueAfterLogin(screen, result.body, email, password, rememberMe, finished);
        });
}

// Stores the shop id, remembers the account if asked to, then fetches the terminal list, whose
// result decides which screen opens. An unusable answer throws inside the first block and ends the
// step there; otherwise the terminal callback takes over the duty of running `finished`.
void LoginController::continueAfterLogin(const ScreenSteps &screen, const QJsonValue &answer, const QString &email,
                                         const QString &password, bool rememberMe, std::function<void()> finished)
{
    try {
        if (!answer.isObject())
            throw LoginFailure(QStringLiteral("the answer is not a JSON object"));
        const QJsonObject response = answer.toObject();
        const QJsonValue data = response.value(QStringLiteral("data"));
        // The refusal toast comes before "success" is looked at.
        if (data.isUndefined() || data.isNull()) {
            if (screen.showFailure)
                screen.showFailure(messageText(response.value(QStringLiteral("message"))));
        }
        const QJsonValue success = response.value(QStringLiteral("success"));
        if (!success.isBool())
            throw LoginFailure(QStringLiteral("\"success\" is not a boolean"));
        if (!success.toBool()) {
            if (finished)
                finished();
            return;
        }
        // An answer without data but with a true "success" gets past the check above and is
        // stopped here, after its toast. Of several entries only the first is read.
        if (!data.isArray() || data.toArray().isEmpty() || !data.toArray().first().isObject())
            throw LoginFailure(QStringLiteral("\"data\" holds no shop"));
        const QString shopId = shopIdText(data.toArray().first().toObject().value(QStringLiteral("shop_id")));
        // Both places are needed: getTerminalList below takes the id from the preferences, not
        // from m_shop. shopIdText throws before either is touched.
        m_shop.setShopId(shopId);
        LoginPreferences::writeText(LoginPreferences::shopIdKey, shopId, false);
        // Comes last in the block, so a refused or unusable answer leaves no remembered account
        // behind.
        if (rememberMe)
            insertIntoOfflineLoginDatabase(email, password);
    } catch (const std::exception &error) {
        Console::line(QStringLiteral("login error : ") + QString::fromLocal8Bit(error.what()));
        if (finished)
            finished();
        return;
    }

    QPointer<LoginController> self(this);
    getTerminalList([self, screen, finished](const TerminalListAnswer &terminals) {
        // Catches what a screen step or the preference write throws, so that `finished` still
        // runs.
        try {
            if (!terminals.failure.isEmpty()) {
                // Not a shop without terminals: going on would open every station's
                // tickets on this screen, as if signed in.
                if (screen.showFailure)
                    screen.showFailure(terminals.failure);
            } else if (self && self->m_terminalList.isEmpty()) {
                if (screen.openHome)
                    screen.openHome();
                // Written only for a shop without terminals, and only after the home screen was
                // opened. When the terminal selection opens instead, this step leaves the key
                // alone.
                LoginPreferences::writeBool(LoginPreferences::isLoginKey, true);
            } else if (self && screen.openTerminalSelection) {
                screen.openTerminalSelection();
            }
        } catch (const std::exception &error) {
            Console::line(QStringLiteral("login error : ") + QString::fromLocal8Bit(error.what()));
        }
        if (finished)
            finished();
    });
}

void LoginController::getTerminalList(TerminalListDone done)
{
    // Emptied at once, so no terminals of an earlier shop show while the request is out or after
    // it failed.
    m_terminalList = QJsonArray();
    QString shopId;
    try {
        shopId = LoginPreferences::readText(LoginPreferences::shopIdKey);
    } catch (const std::exception &error) {
        Console::line(QStringLiteral("Error: ") + QString::fromLocal8Bit(error.what()));
        // Queued so that `done` runs after this method has returned, as it does when a request is
        // sent. With the controller as context, the call is dropped if the controller is deleted
        // first.
        QMetaObject::invokeMethod(
            this,
            [done] {
                done({std::nullopt, unreadableTerminalList()});
            },
            Qt::QueuedConnection);
        return;
    }
    const RequestLimits limits = this->limits();
    QNetworkReply *reply = m_services.network().manager().get(OutgoingRequest::make(
        QUrl::fromEncoded(m_services.urls().terminalList(shopId).toUtf8(), QUrl::StrictMode), limits.transferTimeout));
    m_replies.add(reply);
    auto *reader = new AnswerReader(reply, limits, true);
    // The controller is the context object, so its deletion also disconnects this handler.
    connect(reply, &QNetworkReply::finished, this, [this, reply, reader, done = std::move(done)] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        try {
            // Without a status no HTTP answer came at all. TooSlow is checked besides, because the
            // status can arrive in time and the body still take too long.
            if (!status.isValid() || reader->failure() == AnswerReader::Failure::TooSlow) {
                Console::line(QStringLiteral("Error: ") + reader->failureText());
                done({std::nullopt, shown(reader->certificateRefused() ? certificateNotTrustedText : noAnswerText),
                      false});
                return;
            }
            if (status.toInt() != 200) {
                Console::line(QStringLiteral("Request failed with status: %1.").arg(status.toInt()));
                done({std::nullopt, tr("The back office could not list the terminals (status %1). "
                                       "Please try again.")
                                        .arg(status.toInt())});
                return;
            }
            // The connection can break after a 200 status has arrived; a body cut short must not
            // be parsed as the list.
            if (reply->error() != QNetworkReply::NoError)
                throw std::runtime_error(reader->failureText().toStdString());
            // The text is encoded again below because fromJson reads UTF-8. Without a named
            // charset the byte E9 is taken as Latin-1 "é" and passed on as the two bytes C3 A9.
            const QString text = decodeBody(reader->takeBody(), reply->rawHeader("Content-Type"));
            QJsonParseError parseError;
            const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
            if (parseError.error != QJsonParseError::NoError)
                throw std::runtime_error(parseError.errorString().toStdString());
            if (!document.isObject())
                throw std::runtime_error("the answer is not a JSON object");
            const QJsonValue data = document.object().value(QStringLiteral("data"));
            // A missing or null "data" is no failure: the list stays empty, which the login step
            // takes as a shop without terminals.
            if (!data.isUndefined() && !data.isNull()) {
                if (!data.isArray())
                    throw std::runtime_error("\"data\" is not a list");
                // Set before `done` runs, since the login step looks at m_terminalList and not at
                // the data it is handed.
                m_terminalList = data.toArray();
            }
            done({data, QString()});
        } catch (const std::exception &error) {
            Console::line(QStringLiteral("Error: ") + QString::fromLocal8Bit(error.what()));
            done({std::nullopt, unreadableTerminalList()});
        }
    });
}

void LoginController::insertIntoOfflineLoginDatabase(const QString &email, const QString &password)
{
    if (m_rememberedLogins)
        m_rememberedLogins->rememberAccount(email, password);
}
