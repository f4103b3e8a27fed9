// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_widgets/app_utils.h"
#include "custom_widgets/confirm_dialog.h"
#include "custom_widgets/custom_widgets.h"
#include "custom_widgets/filled_bar.h"
#include "custom_widgets/page_stack.h"
#include "custom_widgets/stepper.h"
#include "custom_widgets/submit_button.h"
#include "custom_widgets/tap_check_box.h"
#include "custom_widgets/typeface.h"

#include <QFontInfo>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <memory>

// Builds the shared widgets one at a time and checks what a user meets: size, colour, font, and
// where a tap lands. The factory functions hand back parentless raw pointers, which each test puts
// in a unique_ptr. Looks are judged by reading pixels from a grabbed image, behaviour by mouse
// clicks sent to a shown widget and counted by a spy or a captured counter. The fonts are loaded
// once before everything else, and the confirm dialog is tried both alone and on top of a page
// stack.
class TestControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void normalTextStyleDefaults();
    void submitButtonDefaults();
    void submitButtonOptions();
    void submitButtonWithoutActionIgnoresTaps();
    void smallControlsTakeTapsAcrossAFingertip_data();
    void smallControlsTakeTapsAcrossAFingertip();
    void boxesAndDividers();
    void confirmDialogQuestion();
    void confirmDialogAnswers_data();
    void confirmDialogAnswers();
};

void TestControls::initTestCase()
{
    // QtTest runs initTestCase first and skips the other tests if it fails, so none of them goes
    // on to measure with a fallback font.
    QCOMPARE(Typeface::load(), QString());
}

void TestControls::normalTextStyleDefaults()
{
    const TextStyle style = normalTextStyle();
    QCOMPARE(style.color, QColor::fromRgba(0xFF000000u));
    QCOMPARE(style.fontSize, 15.0);
    QCOMPARE(style.fontWeight, 400);
    const QFont font = style.font();
    // QFontInfo tells which font was actually matched, while QFont only repeats what was asked
    // for; a missing face shows up only here.
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Poppins"));
    QCOMPARE(font.pixelSize(), 15);
    QCOMPARE(font.weight(), QFont::Normal);
    // Each weight that the screens use resolves to a Poppins face of that weight.
    for (int weight : {400, 500, 600, 700, 800}) {
        const QFontInfo info(normalTextStyle({.fontWeight = weight}).font());
        QCOMPARE(info.family(), QStringLiteral("Poppins"));
        QCOMPARE(int(info.weight()), weight);
    }
}

void TestControls::submitButtonDefaults()
{
    std::unique_ptr<SubmitButton> button(submitButton(
        8, AppColors::primaryColor, [] {}, QStringLiteral("Login")));
    QCOMPARE(button->size(), QSize(200, 48));
    QVERIFY(!button->borderColor());
    QCOMPARE(button->textStyle().color, AppColors::white);
    QCOMPARE(button->textStyle().fontSize, 15.0);
    QCOMPARE(button->textStyle().fontWeight, 400);
    QCOMPARE(button->text(), QStringLiteral("Login"));
    QCOMPARE(button->accessibleName(), QStringLiteral("Login"));
    // The fill and the label are what the screen shows.
    const QImage image = button->grab().toImage();
    // Row 4 of 48 lies above the centred 15 px label, so this pixel shows the fill and not a
    // letter.
    QCOMPARE(image.pixelColor(100, 4), AppColors::primaryColor);
}

void TestControls::submitButtonOptions()
{
    std::unique_ptr<SubmitButton> button(submitButton(4, AppColors::transparent, [] {}, QStringLiteral("No"),
                                                      {.borderColor = AppColors::red, .height = 30, .width = 90}));
    // The box is drawn as asked, in the middle of a widget a fingertip high, all of
    // which takes taps.
    QCOMPARE(button->boxRect().size(), QSize(90, 30));
    QCOMPARE(button->size(), QSize(90, 48));
    // A 30 px box in 48 px of height leaves 9 px above and below. QRect::center() rounds down, and
    // both rectangles come to (44, 23).
    QCOMPARE(button->boxRect().center(), button->rect().center());
    QCOMPARE(button->borderColor(), std::optional<QColor>(AppColors::red));
}

void TestControls::submitButtonWithoutActionIgnoresTaps()
{
    int taps = 0;
    std::unique_ptr<SubmitButton> withAction(submitButton(
        8, AppColors::red, [&] { ++taps; }, QStringLiteral("A")));
    std::unique_ptr<SubmitButton> withoutAction(submitButton(8, AppColors::red, {}, QStringLiteral("A")));
    withAction->show();
    withoutAction->show();
    QCOMPARE(withoutAction->size(), withAction->size());
    // Same colour and label, so only the action could make the images differ. They are grabbed
    // before any click, while neither button has been touched.
    QCOMPARE(withoutAction->grab().toImage(), withAction->grab().toImage());

    // The press comes before the click, so watching it shows that the tap isn't even begun.
    QSignalSpy pressed(withoutAction.get(), &QAbstractButton::pressed);
    QTest::mouseClick(withoutAction.get(), Qt::LeftButton);
    QCOMPARE(pressed.count(), 0);
    QTest::mouseClick(withAction.get(), Qt::LeftButton);
    // The first click goes to the centre, this one to the last pixel of the 200 x 48 widget, as
    // coordinates start at 0.
    QTest::mouseClick(withAction.get(), Qt::LeftButton, {}, QPoint(199, 47));
    QCOMPARE(taps, 2);
}

void TestControls::smallControlsTakeTapsAcrossAFingertip_data()
{
    // The value picks the branch in the test below. Whatever is neither "submit" nor "check"
    // builds the stepper, so a new control needs a branch as well as a row.
    QTest::addColumn<QString>("control");
    QTest::newRow("a low submit button") << QStringLiteral("submit");
    QTest::newRow("a check box, away from its box and text") << QStringLiteral("check");
    QTest::newRow("a stepper's round button") << QStringLiteral("stepper");
}

// Drawn smaller than a fingertip, each still takes a tap at every corner of the
// fingertip's room around it.
void TestControls::smallControlsTakeTapsAcrossAFingertip()
{
    QFETCH(QString, control);
    // The holder owns the top-level widget; the button is only borrowed. They are the same object
    // except for the stepper, whose button is a child of it.
    std::unique_ptr<QWidget> holder;
    QAbstractButton *button = nullptr;
    if (control == QLatin1String("submit")) {
        auto *submit =
            submitButton(4, AppColors::primaryColor, [] {}, QStringLiteral("Go"), {.height = 30, .width = 40});
        holder.reset(submit);
        button = submit;
    } else if (control == QLatin1String("check")) {
        auto *box = new TapCheckBox(QStringLiteral("Chime"));
        // Far wider than its short text needs, so the right-hand corners are well away from both
        // box and text.
        box->resize(300, box->sizeHint().height());
        holder.reset(box);
        button = box;
    } else {
        auto *stepper =
            new Stepper(QStringLiteral("Volume"), 0, 100, 10, [](int value) { return QString::number(value); });
        holder.reset(stepper);
        button = stepper->findChild<QToolButton *>(QStringLiteral("moreButton"));
    }
    holder->show();
    QVERIFY(QTest::qWaitForWindowExposed(holder.get()));
    QVERIFY2(button->width() >= 48 && button->height() >= 48,
             qPrintable(QStringLiteral("%1x%2").arg(button->width()).arg(button->height())));
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    // QRect's right and bottom are the last pixels inside it: a width of 48 gives 47. All four
    // corners are therefore still on the button, and one that ignores the tap leaves the count at
    // 3.
    const QRect area = button->rect();
    for (const QPoint &corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()})
        QTest::mouseClick(button, Qt::LeftButton, {}, corner);
    QCOMPARE(clicked.count(), 4);
}

void TestControls::boxesAndDividers()
{
    std::unique_ptr<QWidget> wide(horizontalBox());
    QCOMPARE(wide->width(), 10);
    // A spacer takes room along one axis only; the limit of 0 keeps it from adding any across.
    QCOMPARE(wide->maximumHeight(), 0);
    std::unique_ptr<QWidget> tall(verticalBox(24));
    QCOMPARE(tall->height(), 24);
    QCOMPARE(tall->maximumWidth(), 0);

    std::unique_ptr<QWidget> vertical(verticalDivider());
    QCOMPARE(vertical->size(), QSize(2, 40));
    // The cast is unchecked, so it relies on the divider functions building a FilledBar.
    QCOMPARE(static_cast<FilledBar *>(vertical.get())->color(), AppColors::black);
    QCOMPARE(vertical->grab().toImage().pixelColor(1, 20), AppColors::black);

    std::unique_ptr<QWidget> horizontal(horizontalDivider(120, {.color = AppColors::dividerColor}));
    QCOMPARE(horizontal->size(), QSize(120, 1));
    QCOMPARE(static_cast<FilledBar *>(horizontal.get())->color(), AppColors::dividerColor);
}

void TestControls::confirmDialogQuestion()
{
    // The exact text is pinned, including a curly opening quote with a straight closing one and
    // the space before the line break: 31 characters, the break, then 22.
    QCOMPARE(ConfirmDialog::question.size(), 54);
    QCOMPARE(ConfirmDialog::question.front(), QChar(0x201C));
    QVERIFY(ConfirmDialog::question.endsWith(QStringLiteral("Finish\"?")));
    const QStringList lines = ConfirmDialog::question.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.first().endsWith(QStringLiteral("mark ")));
    QCOMPARE(lines.last(), QStringLiteral("full order as Finish\"?"));

    // The braces matter: with round brackets this would declare a function instead of a dialog.
    ConfirmDialog dialog{KeyBindings()};
    QCOMPARE(dialog.questionLabel()->text(), ConfirmDialog::question);
    QCOMPARE(dialog.noButton()->text(), QStringLiteral("No"));
    QCOMPARE(dialog.yesButton()->text(), QStringLiteral("Yes"));
    QCOMPARE(dialog.yesButton()->fillColor(), AppColors::primaryColor);
    QCOMPARE(dialog.noButton()->borderColor(), std::optional<QColor>(AppColors::red));
}

void TestControls::confirmDialogAnswers_data()
{
    // Only "No" closes the dialog. "Yes" runs the action, if there is one, and leaves the dialog
    // on the stack.
    QTest::addColumn<bool>("withAction");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("actionRuns");
    QTest::addColumn<bool>("stillOpen");

    QTest::newRow("no, with action") << true << "noButton" << 0 << false;
    QTest::newRow("yes, with action") << true << "yesButton" << 1 << true;
    QTest::newRow("no, without action") << false << "noButton" << 0 << false;
    QTest::newRow("yes, without action") << false << "yesButton" << 0 << true;
}

void TestControls::confirmDialogAnswers()
{
    QFETCH(bool, withAction);
    QFETCH(QString, answer);
    QFETCH(int, actionRuns);
    QFETCH(bool, stillOpen);

    PageStack stack(new QWidget);
    stack.resize(1000, 700);
    stack.show();
    int runs = 0;
    auto *dialog = withAction ? new ConfirmDialog(KeyBindings(), [&] { ++runs; }) : new ConfirmDialog(KeyBindings());
    // The outer optional stays empty until the closing callback runs; the inner one is the value
    // it was given, which may itself be absent. One level couldn't tell "not closed" from "closed
    // without a value".
    std::optional<std::optional<bool>> result;
    AppUtils::showDialogueBox(&stack, dialog, [&](std::optional<bool> closedWith) { result = closedWith; });
    QCOMPARE(stack.count(), 2);
    QVERIFY(QTest::qWaitForWindowExposed(&stack));

    // The row's answer is the button's object name, so renaming a button in the dialog breaks this
    // lookup.
    QTest::mouseClick(dialog->findChild<SubmitButton *>(answer), Qt::LeftButton);
    QCOMPARE(runs, actionRuns);
    QCOMPARE(stack.count(), stillOpen ? 2 : 1);
    // "No" also closes with true, so the result alone doesn't mean that the user agreed.
    if (!stillOpen)
        QCOMPARE(result, std::optional<std::optional<bool>>(std::optional<bool>(true)));
}

// Widgets need a QApplication, which this macro creates and the guiless one doesn't. The moc file
// is included because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
