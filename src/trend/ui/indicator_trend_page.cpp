#include "trend/ui/indicator_trend_page.h"

#include <QVBoxLayout>

namespace luvaro {

indicator_trend_page::indicator_trend_page(QWidget* parent)
    : QWidget(parent),
      tv_zbzs(new QTreeWidget(this)),
      sb_zbzs_h(new QScrollBar(Qt::Horizontal, this)),
      b_zbzs_refresh(new QPushButton(QStringLiteral("刷新"), this)),
      t_zbzs_scroll(new QTimer(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tv_zbzs);
    layout->addWidget(sb_zbzs_h);
    layout->addWidget(b_zbzs_refresh);
}

indicator_trend_page::~indicator_trend_page() = default;

void indicator_trend_page::fill_tv_zbzs() {}

void indicator_trend_page::on_show() {}

void indicator_trend_page::refresh() {}

void indicator_trend_page::reset_first_shown() { show_newest_ = true; }

void indicator_trend_page::wheel_step(int delta) {
    if (delta == 0) return;
    const int step = delta < 0 ? 1 : -1;
    sb_zbzs_h->setValue(sb_zbzs_h->value() + step);
}

}  // namespace luvaro
