// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/sign_in/login_screen.h"

#include "constants/touch_size.h"
#include "controller/login_controller.h"
#include "custom_widgets/app_utils.h"
#include "custom_widgets/custom_toast.h"
#include "custom_widgets/custom_widgets.h"
#include "custom_widgets/eye_icon.h"
#include "custom_widgets/progress_spinner.h"
#include "custom_widgets/tap_check_box.h"
#include "network/service_access.h"
#include "screen/sign_in/remembered_accounts_sheet.h"
#include "screen/sign_in/sign_in_layout.h"
#include "settings/unencrypted_address.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the sign-in form, passes what is entered to the login controller and reports the outcome
// as signals, leaving the choice of the next page to whoever listens. The rest of the code mostly
// guards the password field: m_passwordFromStore marks text filled in from a remembered account,
// and while it is set the text stays hidden and the eye button is disabled. The mark goes when the
// field is emptied or all its text is replaced in one edit. The builder functions create the
// widgets that the later updates use, so they run first, from the constructor.
const QColor kCaptionGrey = QColor::fromRgb(0x6B, 0x6B, 0x6B);

QString fieldStyle()
{
    return QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 8px; padding: 10px 12px;"
                          " background: white; color: black; }"
                          "QLineEdit:focus { border: 2px solid %2; }")
        .arg(AppColors::buttonDisableColour.name(), AppColors::primaryColor.name());
}

// Plain text is set explicitly because a QLabel otherwise guesses the format, and text that looks
// like markup would be rendered instead of shown as written.
QLabel *textLabel(const QString &text, const QString &objectName, const TextStyle &style)
{
    auto *label = new QLabel(text);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    style.applyTo(label);
    return label;
}

} // namespace

LoginScreen::LoginScreen(ServiceAccess &services, ShopContext &shop, LoginRecordStore *rememberedLogins,
                         QWidget *parent)
    : QWidget(parent)
    , m_rememberedLogins(rememberedLogins)
    , m_backOfficeAddress(services.addresses().backOffice)
    , m_controller(new LoginController(services, shop, rememberedLogins, this))
{
    setObjectName(QStringLiteral("LoginScreen"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Creates the fields, the eye and the Login button; the two updates and the connections below
    // use those pointers and can't move above this line.
    layout->addWidget(mainBody());
    updateLoginButton();
    updateEye();
    // Return in either field is a press of Login, which does nothing while disabled.
    for (QLineEdit *field : {m_email, m_password})
        connect(field, &QLineEdit::returnPressed, m_loginButton, &QAbstractButton::click);
}

LoginScreen::~LoginScreen() = default;

QWidget *LoginScreen::mainBody()
{
    return SignInLayout::mainBody(loginBody());
}

// Lays the form out from top to bottom. The stretch at the end takes the spare height, so the rows
// stay together at the top. The scroll area is kept in m_scroll because eventFilter scrolls it to
// the widget in use.
QScrollArea *LoginScreen::loginBody()
{
    auto *form = new QWidget;
    QVBoxLayout *column = SignInLayout::whiteColumn(form, QStringLiteral("loginForm"));
    column->addWidget(SignInLayout::logo(), 0, Qt::AlignHCenter);
    column->addWidget(verticalBox(12));
    column->addWidget(heading(), 0, Qt::AlignHCenter);
    column->addWidget(verticalBox(28));
    column->addWidget(emailInput(), 0, Qt::AlignHCenter);
    column->addWidget(verticalBox(16));
    column->addWidget(passwordInput(), 0, Qt::AlignHCenter);
    column->addWidget(verticalBox(12));
    column->addWidget(rememberMeRow(), 0, Qt::AlignHCenter);
    column->addWidget(verticalBox(24));
    column->addWidget(loginButtonArea(), 0, Qt::AlignHCenter);
    column->addWidget(unencryptedNoteLine(), 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_scroll = SignInLayout::scrolling(form, QStringLiteral("loginScroll"));
    return m_scroll;
}

QWidget *LoginScreen::heading()
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(
        textLabel(tr("KDS Login"), QStringLiteral("title"), normalTextStyle({.fontSize = 28, .fontWeight = 700})), 0,
        Qt::AlignHCenter);
    for (const QString &caption : {tr("Enter your login credentials to access", "the line above the program's name"),
                                   tr("Ravelmoor POS KDS System")}) {
        layout->addWidget(
            textLabel(caption, QStringLiteral("caption"), normalTextStyle({.color = kCaptionGrey, .fontSize = 14})), 0,
            Qt::AlignHCenter);
    }
    return box;
}

QWidget *LoginScreen::emailInput()
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(textLabel(tr("Email ID"), QStringLiteral("emailLabel"), normalTextStyle({.fontWeight = 700})));
    m_email = new QLineEdit;
    m_email->setObjectName(QStringLiteral("emailField"));
    m_email->setAccessibleName(tr("Email ID"));
    m_email->setPlaceholderText(tr("Enter Email ID"));
    m_email->setStyleSheet(fieldStyle());
    m_email->setFont(normalTextStyle().font());
    m_email->setMinimumHeight(TouchSize::minimum);
    // Lets eventFilter see the focus and the presses; a press on this field is what opens the
    // remembered accounts.
    m_email->installEventFilter(this);
    connect(m_email, &QLineEdit::textChanged, this, &LoginScreen::onTextChanged);
    layout->addWidget(m_email);
    return box;
}

QWidget *LoginScreen::passwordInput()
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(textLabel(tr("Password"), QStringLiteral("passwordLabel"), normalTextStyle({.fontWeight = 700})));
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("passwordField"));
    m_password->setAccessibleName(tr("Password"));
    m_password->setPlaceholderText(tr("Enter Password"));
    m_password->setStyleSheet(fieldStyle());
    m_password->setFont(normalTextStyle().font());
    m_password->setMinimumHeight(TouchSize::minimum);
    // Keeps typed text from running under the eye, which lies over the field's right end.
    m_password->setTextMargins(0, 0, 36, 0);
    m_password->installEventFilter(this);
    connect(m_password, &QLineEdit::textChanged, this, &LoginScreen::onTextChanged);
    // An empty field holds nothing from the secret store, whoever emptied it.
    connect(m_password, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            releaseStoredPassword();
    });
    // textEdited is sent for the user's edits but not for setText, so filling in a remembered
    // password never counts as typing one.
    connect(m_password, &QLineEdit::textEdited, this, &LoginScreen::onPasswordEdited);
    // An edit reports its text before its selection, so this still holds the
    // selection the edit replaced when onPasswordEdited runs.
    connect(m_password, &QLineEdit::selectionChanged, this, [this] {
        // True only when the selection covers all of a non-empty text. With \"abc\" fully
        // selected, typing x runs onPasswordEdited while this is still true, and the stored mark
        // is released; with two of the three characters selected it is false and the mark stays.
        m_wholePasswordSelected =
            m_password->hasSelectedText() && m_password->selectionLength() == m_password->text().size();
    });

    // A child of the field and in no layout, so it moves with the field but has to be placed by
    // placeEye whenever the field's size changes.
    m_eye = new QToolButton(m_password);
    m_eye->setObjectName(QStringLiteral("eyeButton"));
    m_eye->setCursor(Qt::PointingHandCursor);
    m_eye->setAutoRaise(true);
    m_eye->setIconSize(QSize(22, 22));
    m_eye->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(m_eye, &QToolButton::clicked, this, &LoginScreen::showPasswordText);
    layout->addWidget(m_password);
    return box;
}

QWidget *LoginScreen::rememberMeRow()
{
    m_rememberMeBox = new TapCheckBox(tr("Remember Me"));
    m_rememberMeBox->setObjectName(QStringLiteral("rememberMe"));
    m_rememberMeBox->setAccessibleName(tr("Remember Me"));
    m_rememberMeBox->setFont(normalTextStyle().font());
    // The tick takes the accent colour.
    QPalette palette = m_rememberMeBox->palette();
    palette.setColor(QPalette::Text, AppColors::primaryColor);
    palette.setColor(QPalette::Base, AppColors::white);
    palette.setColor(QPalette::WindowText, AppColors::black);
    m_rememberMeBox->setPalette(palette);
    m_rememberMeBox->installEventFilter(this);
    connect(m_rememberMeBox, &QCheckBox::toggled, this, [this](bool checked) { m_rememberMe = checked; });
    return m_rememberMeBox;
}

QWidget *LoginScreen::loginButtonArea()
{
    m_loginButton = submitButton(
        8, AppColors::primaryColor, [this] { login(); }, tr("Login", "the button that signs in"));
    m_loginButton->setObjectName(QStringLiteral("loginButton"));
    // Also a child without a layout: resizeEvent centres it on the button, and setLoading shows
    // and hides it.
    m_spinner = new ProgressSpinner(AppColors::white, 26, m_loginButton);
    m_spinner->hide();
    m_loginButton->installEventFilter(this);
    return m_loginButton;
}

QWidget *LoginScreen::unencryptedNoteLine()
{
    // Said once, quietly: the kitchen may well run its back office on a trusted
    // network, but whoever set it up should know what travels over it.
    m_unencryptedNote =
        textLabel(tr("Plain http: the password will be sent unencrypted."), QStringLiteral("unencryptedNote"),
                  normalTextStyle({.color = kCaptionGrey, .fontSize = 12}));
    m_unencryptedNote->setContentsMargins(0, 12, 0, 0);
    // Decided once, from the address read when the screen was made; a later change of address
    // shows only on a new login screen.
    m_unencryptedNote->setVisible(UnencryptedAddress::leavesThisMachine(m_backOfficeAddress));
    return m_unencryptedNote;
}

// Gives the fields a quarter of the width but at least 260, and the button a fifth but at least
// 160. At 1920 that is 480 and 384; at 700 the shares of 175 and 140 are too small and the
// minimums apply. The eye and the spinner come last, as their places are worked out from these
// widths.
void LoginScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int fieldWidth = qMax(260, width() / 4);
    m_email->setFixedWidth(fieldWidth);
    m_password->setFixedWidth(fieldWidth);
    m_rememberMeBox->setFixedWidth(fieldWidth);
    m_loginButton->setFixedWidth(qMax(160, width() / 5));
    placeEye();
    m_spinner->move((m_loginButton->width() - m_spinner->width()) / 2,
                    (m_loginButton->height() - m_spinner->height()) / 2);
}

void LoginScreen::placeEye()
{
    // At the field's right end, as high as the field: the icon in the middle of a
    // fingertip's room.
    const int side = TouchSize::minimum;
    m_eye->setGeometry(m_password->width() - side, (m_password->height() - side) / 2, side, side);
}

// Watches the two fields, the check box and the Login button. It only reacts to their events and
// passes the result of the base class on, so a press or a focus change still reaches the widget
// itself.
bool LoginScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && isAncestorOf(static_cast<QWidget *>(watched))) {
        // Whatever takes the focus, by tap or by key, is scrolled into view on a low window.
        m_scroll->ensureWidgetVisible(static_cast<QWidget *>(watched), 0, 24);
    } else if ((watched == m_email || watched == m_password) && event->type() == QEvent::MouseButtonPress) {
        // A field that already has the focus gets no new FocusIn when tapped, so the press scrolls
        // to it as well.
        m_scroll->ensureWidgetVisible(static_cast<QWidget *>(watched), 0, 24);
        if (watched == m_email)
            openRememberedAccounts();
    } else if (watched == m_password && event->type() == QEvent::Resize) {
        // The field can change size without the screen doing so, for instance when the layout
        // settles its height, and resizeEvent would then miss it.
        placeEye();
    }
    return QWidget::eventFilter(watched, event);
}

// Switches between hidden and readable text, for typed passwords only. The undo history is dropped
// before updateEye changes the echo mode, so the text is not readable while old entries can still
// be brought back.
void LoginScreen::showPasswordText()
{
    if (m_passwordFromStore)
        return;
    m_obscurePassword = !m_obscurePassword;
    if (!m_obscurePassword) {
        // Shown text has the field's whole undo history, which may still hold a
        // remembered password that was cleared away: start it afresh.
        const int cursor = m_password->cursorPosition();
        m_password->setText(m_password->text());
        // setText moves the cursor to the end; this puts it back where the cook was typing.
        m_password->setCursorPosition(cursor);
    }
    updateEye();
}

void LoginScreen::updateEye()
{
    // Either flag hides the text. The stored mark wins even if m_obscurePassword is false, so the
    // two can't combine to show a remembered password.
    const bool hidden = m_obscurePassword || m_passwordFromStore;
    m_password->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    m_eye->setEnabled(!m_passwordFromStore);
    m_eye->setIcon(hidden ? EyeIcon::crossedOut(AppColors::buttonDisableColour)
                          : EyeIcon::open(AppColors::primaryColor));
    if (m_passwordFromStore) {
        m_eye->setAccessibleName(tr("A remembered password is never shown"));
        m_eye->setToolTip(tr("A remembered password is never shown. Clear the field to type one."));
    } else {
        m_eye->setAccessibleName(hidden ? tr("Show password") : tr("Hide password"));
        m_eye->setToolTip(QString());
    }
}

// An edit of only a part keeps the stored mark: adding one character to a remembered password
// leaves the rest of it in the field, and that must stay hidden.
void LoginScreen::onPasswordEdited()
{
    // All of it replaced by one edit: what the field holds now was typed here.
    if (m_wholePasswordSelected)
        releaseStoredPassword();
}

// Called for every emptied field and every full replacement, so it does nothing for a password
// that was typed. m_obscurePassword is left as it is: fillFromAccount set it to true, so the newly
// typed text starts hidden and the eye, enabled again, can show it.
void LoginScreen::releaseStoredPassword()
{
    if (!m_passwordFromStore)
        return;
    m_passwordFromStore = false;
    updateEye();
}

void LoginScreen::onTextChanged()
{
    updateLoginButton();
}

// Runs on every change of either field, including those made by fillFromAccount. Spaces count as
// text, since nothing is trimmed here.
void LoginScreen::updateLoginButton()
{
    // Enabled exactly while both fields hold text, whatever the spinner shows.
    const bool enabled = !m_email->text().isEmpty() && !m_password->text().isEmpty();
    m_loginButton->setEnabled(enabled);
    m_loginButton->setFillColor(enabled ? AppColors::primaryColor : AppColors::buttonDisableColour);
}

// The label is emptied so that the spinner stands alone on the button. The text put back uses the
// same translation context as loginButtonArea, or it could come back in other words.
void LoginScreen::setLoading(bool loading)
{
    m_isLoading = loading;
    m_spinner->setVisible(loading);
    m_loginButton->setText(loading ? QString() : tr("Login", "the button that signs in"));
}

void LoginScreen::login()
{
    // Set before the controller is called, so that even if the last callback runs within that
    // call, the spinner ends up off.
    setLoading(true);
    // The callbacks may run after the screen is deleted. A QPointer turns null then, where a
    // captured `this` would dangle, so each callback tests it first.
    QPointer<LoginScreen> self(this);
    LoginController::ScreenSteps steps;
    steps.showFailure = [self](const QString &message) {
        if (self)
            CustomToast::showFailedCustomToast(self, message);
    };
    steps.openHome = [self] {
        if (self)
            emit self->signedIn();
    };
    steps.openTerminalSelection = [self] {
        if (self)
            emit self->terminalChoiceNeeded();
    };
    m_controller->login(steps, m_email->text(), m_password->text(), m_rememberMe, [self] {
        // The screen may have left the page stack while the step ran.
        if (self)
            self->setLoading(false);
    });
}

// Does nothing while m_sheet is set, so repeated taps on the email field don't stack sheets, and
// nothing when there are no accounts to offer.
void LoginScreen::openRememberedAccounts()
{
    if (m_sheet || !RememberedAccountsSheet::hasAccounts(m_rememberedLogins))
        return;
    m_sheet = new RememberedAccountsSheet(m_rememberedLogins);
    connect(m_sheet, &RememberedAccountsSheet::accountPicked, this, &LoginScreen::fillFromAccount);
    AppUtils::showModalBottomSheet(this, m_sheet);
}

// Puts a picked account into both fields; the order of the steps matters. The stored mark and the
// echo mode are set before the password goes in. An account without a password leaves the mark
// off, so whatever is typed next can be shown with the eye.
void LoginScreen::fillFromAccount(const QString &email, const QString &password)
{
    m_email->setText(email);
    // Anyone at a shared screen could otherwise log out, pick the account and read
    // the shop's back-office password: it is hidden before it is in the field.
    m_passwordFromStore = !password.isEmpty();
    m_obscurePassword = true;
    // A selection made before the pick could have left this true, and the first character added to
    // the remembered password would then release its mark.
    m_wholePasswordSelected = false;
    updateEye();
    // If this changes the text, textChanged updates the Login button, so picking an account with
    // both an email and a password is enough to enable it.
    m_password->setText(password);
}
