// Dialogs in every shipped skin and with skins off: a fixed-size dialog keeps
// its whole client area inside the skin's frame, dialogs that cannot be
// maximised show no maximise button, drop-down lists open at their box and
// progress bars fill.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/ui/skin_commands.h"
#include "app/ui/tf_main.h"
#include "platform/notifier.h"
#include "platform/ui/qt_notifier.h"
#include "combination/ui/advanced_builder_dialogs.h"
#include "combination/ui/condition_set_dialogs.h"
#include "controls/ui/tf_jzset.h"
#include "shell/shell_fixture.h"
#include "skin/skin_geometry.h"
#include "skin/skin_globals.h"
#include "skin/ui/skin_frame.h"
#include "skin/ui/skin_ui.h"
#include "skin/ui/skinned_dialog_forms.h"
#include "support/ui/modal_dialogs.h"

using namespace luvaro;

namespace {

class SkinnedDialogs : public test::shell_folder_test {
protected:
    void SetUp() override {
        shell_folder_test::SetUp();
        remove_skin_engine();
        reset_skin_globals();
        plain_ = QApplication::palette();
        plain_style_ = QApplication::style()->name();
        write_program_folder(20);
        copy_shipped_pictures();
        copy_shipped_skins();
        write_bytes("save/datainfo.ini", read_bytes("save/datainfo.ini") + "[cp_show]\r\ni_skin_index=-1\r\n");
        window_ = std::make_unique<Tf_main>();
        install_skin_commands(*window_);
        window_->resize(900, 600);
        window_->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        window_.reset();
        remove_skin_engine();
        reset_skin_globals();
        QApplication::setStyle(QStyleFactory::create(plain_style_));
        QApplication::setPalette(plain_);
        shell_folder_test::TearDown();
    }
    // Runs check once with skins off and once in every shipped skin; check
    // gets the look's name for its messages.
    template <typename F>
    void in_every_look(F check) {
        check(std::string("plain"));
        for (int i = 0; i < 4; ++i) {
            window_->item("n_changeskin")->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(!skin_manager->timer_enabled, 3000);
            ASSERT_TRUE(SkinSource1.Active());
            check("skin" + std::to_string(i));
        }
    }
    // The caption-button actions the frame of w shows (none without a frame).
    static std::vector<int> caption_actions(QWidget& w) {
        std::vector<int> out;
        for (auto* p : w.findChildren<frame_part*>(QString(), Qt::FindDirectChildrenOnly))
            if (p->which() == frame_part::side::caption)
                for (const auto& b : p->frame().buttons()) out.push_back(b.element->action);
        return out;
    }
    static bool shows_maximise(QWidget& w) {
        for (int a : caption_actions(w))
            if (a == 1 || a == 22) return true;
        return false;
    }

    std::unique_ptr<Tf_main> window_;
    QPalette plain_;
    QString plain_style_;
};

// Where w lies in its window's coordinates.
QRect in_window(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

}  // namespace

// 矩阵设置 places its cells by hand: in a skin they lie below the caption and
// inside the borders, and the dialog is its plain client size plus the frame.
TEST_F(SkinnedDialogs, TheMatrixDialogKeepsEveryCellInsideTheSkinsFrame) {
    QSize plain_client;
    in_every_look([&](const std::string& look) {
        for (const char* columns : {"6", "10", "3"}) {
            Tf_jzset d(window_.get());
            d.cb_jz_c->setCurrentText(columns);
            d.cb_jz_r->setCurrentText(columns);
            bool seen = false;
            test::when_modal([&](QWidget*) {
                QApplication::processEvents();
                const QRect client = d.contentsRect();
                if (look == "plain") {
                    EXPECT_EQ(client, d.rect()) << look;
                    if (std::string(columns) == "10") plain_client = client.size();
                } else {
                    EXPECT_GT(client.top(), 0) << look;
                    if (std::string(columns) == "10") {
                        EXPECT_EQ(client.size(), plain_client) << look;
                    }
                }
                // Every cell shown, the name box and the buttons in the client area.
                const int n = d.columns();
                for (int i = 0; i < n; ++i)
                    for (int j = 0; j < n; ++j) {
                        QComboBox* box = d.matrix_boxes[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
                        EXPECT_TRUE(box->isVisible()) << look << " " << i << "," << j;
                        EXPECT_TRUE(client.contains(in_window(box))) << look << " " << columns << " " << i << "," << j;
                    }
                for (QWidget* w : {static_cast<QWidget*>(d.e_qm), static_cast<QWidget*>(d.b_ok),
                                   static_cast<QWidget*>(d.b_cancel), static_cast<QWidget*>(d.cb_jz_c)})
                    EXPECT_TRUE(client.contains(in_window(w))) << look << " " << columns << " "
                                                               << w->objectName().toStdString();
                EXPECT_EQ(d.minimumSize(), d.maximumSize()) << look;
                EXPECT_FALSE(shows_maximise(d)) << look;
                if (const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR"); dir != nullptr) {
                    const bool on_screen = QGuiApplication::platformName() == "xcb";
                    if (on_screen) QTest::qWait(500);
                    const QImage img = on_screen ? d.screen()->grabWindow(d.winId()).toImage() : d.grab().toImage();
                    img.save(QString::fromStdString(std::string(dir) + "/jzset_" + columns + "_" + look + ".png"));
                }
                seen = true;
                d.reject();
            });
            d.exec();
            EXPECT_TRUE(seen) << look;
        }
    });
}

// 条件对错's 选择 is a narrow dialog: in every skin its caption is drawn
// whole between the frame's left edge and its caption buttons, not "…".
TEST_F(SkinnedDialogs, TheNarrowChoiceDialogShowsItsCaptionWhole) {
    in_every_look([&](const std::string& look) {
        if (look == "plain") return;  // the desktop draws the caption
        Tf_condchoice d(window_.get());
        d.show();
        QApplication::processEvents();
        skinned_frame* frame = nullptr;
        for (auto* p : d.findChildren<frame_part*>(QString(), Qt::FindDirectChildrenOnly))
            if (p->which() == frame_part::side::caption) frame = &p->frame();
        ASSERT_NE(frame, nullptr) << look;
        const skin_data& s = frame->skin();
        // where the text starts and where the caption buttons leave off, as the frame paints them
        int x = frame->sizes().left + s.title.margins.left;
        if (frame->dialog() && s.title.text_alignment == 0) x -= 16;
        for (const auto& b : frame->buttons())
            if (b.element->action == 3 || b.element->action == 11 || b.element->action == 12)  // the system icon
                x = std::max(x, b.rect.right() + 5);
        const int right = d.width() - caption_button_extent(s, frame->state()) - 5;
        QFont bold = d.font();
        bold.setBold(true);
        EXPECT_GE(right - x, QFontMetrics(bold).horizontalAdvance(d.windowTitle()))
            << look << ": " << d.width() << " wide, text from " << x << " to " << right;
        EXPECT_EQ(d.windowTitle(), "选择");
    });
}

// A dialog with a short caption and wide content opens at its content's
// width in every look: widening it for its caption does not stand in for
// the least width its layout gives it (a 760-px memo was cut to 518 px).
TEST_F(SkinnedDialogs, AShortCaptionDoesNotNarrowAWideDialog) {
    in_every_look([&](const std::string& look) {
        QDialog d(window_.get());
        d.setWindowTitle("选择");
        auto* l = new QVBoxLayout(&d);
        auto* wide = new QPushButton("确定");
        wide->setMinimumWidth(700);
        l->addWidget(wide);
        d.show();
        QApplication::processEvents();
        EXPECT_GE(d.width(), 700 + d.contentsMargins().left() + d.contentsMargins().right()) << look;
        EXPECT_GE(wide->width(), 700) << look;
        d.hide();
    });
}

// A message box and a fixed-size dialog have nothing to maximise: no such
// caption button, and a double click on the caption leaves them as they are.
// A dialog that may be maximised keeps its button.
TEST_F(SkinnedDialogs, DialogsThatCannotBeMaximisedShowNoMaximiseButton) {
    in_every_look([&](const std::string& look) {
        QMessageBox box(QMessageBox::Information, "提示", "数据已保存。", QMessageBox::Ok, window_.get());
        bool seen = false;
        test::when_modal([&](QWidget*) {
            QApplication::processEvents();
            EXPECT_FALSE(shows_maximise(box)) << look;
            if (look != "plain") {
                const std::vector<int> actions = caption_actions(box);
                EXPECT_NE(std::find(actions.begin(), actions.end(), 0), actions.end()) << look;  // close stays
                for (auto* p : box.findChildren<frame_part*>(QString(), Qt::FindDirectChildrenOnly))
                    if (p->which() == frame_part::side::caption)
                        QTest::mouseDClick(p, Qt::LeftButton, {}, QPoint(box.width() / 2, 8));
                QApplication::processEvents();
                EXPECT_FALSE(box.isMaximized()) << look;
            }
            seen = true;
            box.accept();
        });
        box.exec();
        EXPECT_TRUE(seen) << look;

        QDialog fixed(window_.get());
        fixed.setWindowFlags(fixed.windowFlags() | Qt::WindowMaximizeButtonHint);
        auto* l = new QVBoxLayout(&fixed);
        l->addWidget(new QPushButton("确定"));
        fixed.setFixedSize(300, 120);
        fixed.show();
        QApplication::processEvents();
        EXPECT_FALSE(shows_maximise(fixed)) << look;
        fixed.hide();

        QDialog sizeable(window_.get());
        sizeable.setWindowFlags(sizeable.windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
        sizeable.resize(300, 200);
        sizeable.show();
        QApplication::processEvents();
        EXPECT_EQ(shows_maximise(sizeable), look != "plain") << look;
        sizeable.hide();
    });
}

// A drop-down list opens at its box: below it or over it, starting at its
// left edge, where the box is on the screen. Under X11 with a window manager
// (scripts/skin-screenshots runs this on Xvfb with openbox) a window without
// the desktop's frame could be told it lay at the screen's corner as it
// mapped, and its lists opened there; offscreen the place is always right.
// With LUVARO_SCREENSHOT_DIR set the open lists are kept as pictures.
TEST_F(SkinnedDialogs, DropDownListsOpenAtTheirBoxInEveryLook) {
    const char* dir = std::getenv("LUVARO_SCREENSHOT_DIR");
    const bool on_screen = QGuiApplication::platformName() == "xcb";
    in_every_look([&](const std::string& look) {
        struct opened {
            std::unique_ptr<QDialog> dialog;
            QComboBox* box;
            const char* name;
        };
        std::vector<opened> cases;
        {
            auto d = std::make_unique<Tf_adv_datastyle>(window_.get());
            QComboBox* box = d->combo_style;
            cases.push_back({std::move(d), box, "datastyle"});
        }
        {
            auto d = std::make_unique<Tf_adv_2mgl>(window_.get());
            QComboBox* box = d->combo_style;
            cases.push_back({std::move(d), box, "2mgl"});
        }
        {
            QComboBox* box = nullptr;
            auto d = test::make_magic_scheme_dialog(window_.get(), box);
            cases.push_back({std::move(d), box, "mlszh_set"});
        }
        for (opened& c : cases) {
            bool seen = false;
            test::when_modal([&](QWidget*) {
                // The window manager places and maps the window meanwhile.
                if (on_screen) QTest::qWait(800);
                QApplication::processEvents();
                QDialog& d = *c.dialog;
                // Where the box lies on the screen: the window's place plus the
                // box's place in it (under the desktop's frame, the client's place).
                const QPoint client = look == "plain" ? d.geometry().topLeft() : d.pos();
                const QRect box(client + c.box->mapTo(&d, QPoint(0, 0)), c.box->size());
                if (on_screen && look != "plain") {
                    EXPECT_EQ(d.windowHandle()->position(), d.pos()) << look << " " << c.name;
                }
                c.box->showPopup();
                QApplication::processEvents();
                QWidget* list = c.box->view()->window();
                ASSERT_TRUE(list->isVisible()) << look << " " << c.name;
                const QRect at = list->geometry();
                EXPECT_LE(std::abs(at.left() - box.left()), 4) << look << " " << c.name << " list " << at.x() << ","
                                                             << at.y() << " box " << box.x() << "," << box.y();
                // Below the box, above it, or over it (the current item on the box).
                EXPECT_TRUE(at.intersects(box) || std::abs(at.top() - box.bottom()) <= 4 ||
                            std::abs(at.bottom() - box.top()) <= 4)
                    << look << " " << c.name << " list " << at.x() << "," << at.y() << " box " << box.x() << ","
                    << box.y();
                if (dir != nullptr && on_screen) {
                    if (on_screen) QTest::qWait(300);
                    d.screen()->grabWindow(0).save(QString::fromStdString(std::string(dir) + "/dropdown_" + c.name +
                                                                          "_" + look + ".png"));
                }
                c.box->hidePopup();
                seen = true;
                d.reject();
            });
            c.dialog->exec();
            EXPECT_TRUE(seen) << look << " " << c.name;
        }
    });
}

// The progress bar of a 定胆杀号 panel (12 pixels high, no text) fills as a
// run goes on, in every skin as with skins off: at half, the left half looks
// unlike the empty bar and the right half like it; full, the right half too.
TEST_F(SkinnedDialogs, AThinProgressBarFillsInEveryLook) {
    in_every_look([&](const std::string& look) {
        QDialog host(window_.get());
        auto* l = new QVBoxLayout(&host);
        auto* bar = new QProgressBar(&host);
        bar->setTextVisible(false);
        bar->setMaximumHeight(12);
        bar->setRange(0, 1000);
        l->addWidget(bar);
        host.resize(400, 60);
        host.show();
        QApplication::processEvents();
        const auto picture = [bar](int value) {
            bar->setValue(value);
            return bar->grab().toImage();
        };
        const QImage empty = picture(0), half = picture(500), full = picture(1000);
        const int w = bar->width(), h = bar->height();
        const QRect left(4, 0, w / 2 - 8, h), right(w / 2 + 4, 0, w / 2 - 8, h);
        EXPECT_NE(half.copy(left), empty.copy(left)) << look;
        EXPECT_EQ(half.copy(right), empty.copy(right)) << look;
        EXPECT_NE(full.copy(right), empty.copy(right)) << look;
        host.hide();
    });
}

// A message that quotes a 2 MB formula (the refusal of 确认修改 on the dan and
// kill panels) opens a message box that fits the screen in every look: its
// quote shortened, saying how long it was; the frame of a skin draws it and
// the program goes on.
TEST_F(SkinnedDialogs, AMessageQuotingAHugeTextFitsTheScreenInEveryLook) {
    std::string formula;
    while (formula.size() < 2 * 1024 * 1024) formula += "z_num1+";
    formula += "*";
    const std::string message = "第4条公式“" + formula + "”有误：第" + std::to_string(formula.size()) +
                                "个字符处，运算符“*”后面缺少指标或数据。\n方案中的公式未作改动。";
    in_every_look([&](const std::string& look) {
        QSize shown_size;
        QString shown;
        test::when_modal([&](QWidget* w) {
            QApplication::processEvents();
            shown_size = w->frameGeometry().size();
            if (auto* box = qobject_cast<QMessageBox*>(w)) shown = box->text();
            w->close();
        });
        // told the program's way: through notify to the message box
        qt_notifier boxes;
        notifier* before = installed_notifier();
        replace_notifier(&boxes);
        notify(message);
        replace_notifier(before);
        test::settle_modal_waiters();
        EXPECT_LE(shown_size.width(), 1280) << look;
        EXPECT_LE(shown_size.height(), 800) << look;
        EXPECT_TRUE(shown.startsWith("第4条公式“z_num1+z_num1+")) << look;
        EXPECT_TRUE(shown.contains(QStringLiteral("（共%1个字符）").arg(formula.size()))) << look;
        EXPECT_TRUE(shown.endsWith("方案中的公式未作改动。")) << look;
    });
}
