// SPDX-License-Identifier: MIT
#include "WindowFrame.h"

#include "MyImgBtn.h"

#include <algorithm>

#include <QBitmap>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace lectavo::chrome {

QPixmap ComposeTitleBar(QSize size, const QPixmap& tpl, int cap, int height)
{
    const int w = std::max(size.width(), 1), h = std::max(size.height(), 1);
    QPixmap bar(w, h);
    bar.fill(Qt::black);
    QPainter p(&bar);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawPixmap(QRect(0, 0, cap, height), tpl, QRect(0, 0, cap, height));
    if (w > 2 * cap)
        p.drawPixmap(QRect(cap, 0, w - 2 * cap, height), tpl, QRect(cap, 0, 1, height));
    p.drawPixmap(QRect(w - cap, 0, cap, height), tpl, QRect(tpl.width() - cap, 0, cap, height));
    return bar;
}

void LoadButtonSkin(TImgBtn* btn, const QPixmap& sprite, int w, int h, int x, int y)
{
    const auto face = [&](int row) {
        QPixmap pix = sprite.copy(x, y + row * h, w, h);
        const QImage img = pix.toImage();
        if (!img.isNull())
            pix.setMask(pix.createMaskFromColor(img.pixelColor(0, h - 1), Qt::MaskInColor));
        return pix;
    };
    btn->SetPic(face(0));
    btn->SetPicUp(face(1));
    btn->SetPicDown(face(2));
}

QRegion roundedWindowRegion(QSize size)
{
    const int w = size.width(), h = size.height();
    QRegion region(0, 0, w, h);
    // How far each of the corner rows is cut in from the side: a 6 x 6 ellipse on the pixel grid.
    static constexpr int inset[] = {2, 1};
    for (int row = 0; row < 2; ++row) {
        const int cut = inset[row];
        for (int y : {row, h - 1 - row}) {
            region -= QRegion(0, y, cut, 1);
            region -= QRegion(w - cut, y, cut, 1);
        }
    }
    return region;
}

void drawIconAndCaption(QPixmap& bar, const QIcon& icon, const QString& caption, const QFont& base, int right)
{
    QPainter p(&bar);
    if (!icon.isNull())
        p.drawPixmap(QRect(10, 5, 16, 16), icon.pixmap(16, 16));
    QFont font = base;
    font.setPointSize(12);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    const QRect box(QPoint(kCaptionLeft, 2), QPoint(right - 1, bar.height() - 1));
    p.setClipRect(box);
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
}

QRect maximisedGeometry(const QScreen* screen)
{
    if (!screen)
        return {};
    const QRect s = screen->geometry();
    return QRect(s.left(), s.top(), s.width(), s.height() - 30);
}

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 128, 256})
        icon.addFile(QStringLiteral(":/art/skin/icon-%1.png").arg(size), QSize(size, size));
    return icon;
}

WindowFrame::WindowFrame(Parts parts, QObject* parent) : QObject(parent), m_parts(parts)
{
    m_system.startMove = [](QWidget* form) {
        if (QWindow* window = form->windowHandle())
            window->startSystemMove();
    };
    m_system.minimise = [](QWidget* form) { form->showMinimized(); };
}

bool WindowFrame::isNormal() const
{
    return !m_maximised && !(m_parts.form->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

QPixmap WindowFrame::sprite() const { return m_parts.imageM->pixmap(); }

void WindowFrame::applyShape() { m_parts.form->setMask(roundedWindowRegion(m_parts.form->size())); }

void WindowFrame::composeTitle()
{
    QPixmap bar = ComposeTitleBar(m_parts.image1->size(), m_parts.imageTop->pixmap(), kTitleCap, kTitleCopyHeight);
    drawIconAndCaption(bar, m_parts.form->windowIcon(), m_parts.form->windowTitle(), m_parts.form->font(),
                       kCaptionRight);
    m_parts.image1->setPixmap(bar);
}

void WindowFrame::placeButton(TImgBtn* btn, int fromRight, int top)
{
    btn->raise();
    btn->move(m_parts.form->width() - fromRight, top);
}

void WindowFrame::placeButtons()
{
    placeButton(m_parts.btnMin, kMinimiseFromRight, kButtonTop);
    placeButton(m_parts.btnMax, kMaximiseFromRight, kButtonTop);
    placeButton(m_parts.btnClose, kCloseFromRight, kButtonTop);
}

void WindowFrame::placeStatusLine()
{
    m_parts.label1->raise();
    const int left = m_parts.image2->x() + m_parts.panel1->width() / 2 - 10;
    // The label reaches the strip's right end, so any text grows to the right without a resize.
    const int height = std::max(m_parts.label1->height(), m_parts.label1->fontMetrics().height());
    m_parts.label1->setGeometry(left, m_parts.image2->y() + 6,
                                std::max(m_parts.image2->x() + m_parts.image2->width() - left, 1), height);
}

void WindowFrame::FormCreate()
{
    // The title picture follows the window's width, so its own width must not hold the window wide.
    m_parts.image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_parts.image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (QLayout* layout = m_parts.form->layout())
        layout->activate();

    applyShape();
    m_parts.panelImage->hide();
    composeTitle();
    const QPixmap faces = sprite();
    placeButton(m_parts.btnMin, kMinimiseFromRight, kButtonTop);
    LoadButtonSkin(m_parts.btnMin, faces, kFaceWidth, kFaceHeight, kMinimiseFaceX, kFaceY);
    placeButton(m_parts.btnMax, kMaximiseFromRight, kButtonTop);
    LoadButtonSkin(m_parts.btnMax, faces, kFaceWidth, kFaceHeight, kMaximiseFaceX, kFaceY);
    placeButton(m_parts.btnClose, kCloseFromRight, kButtonTop);
    LoadButtonSkin(m_parts.btnClose, faces, kFaceWidth, kFaceHeight, kCloseFaceX, kFaceY);
    placeStatusLine();
}

void WindowFrame::FormResize()
{
    applyShape();
    composeTitle();
    placeButtons();
    placeStatusLine();
    if (m_parts.form->isMaximized() && !m_maximised) {
        m_maximised = true;
        m_normalGeometry = m_parts.form->normalGeometry();
    }
    if (m_maximised) {
        const QRect target = maximisedGeometry(m_parts.form->screen());
        if (target.isValid() && m_parts.form->geometry() != target)
            m_parts.form->setGeometry(target);
    }
}

void WindowFrame::connectHandlers()
{
    m_parts.image1->installEventFilter(this);
    connect(m_parts.btnMin, &TImgBtn::OnClick, this, &WindowFrame::ImgBtnMinClick);
    connect(m_parts.btnMax, &TImgBtn::OnClick, this, &WindowFrame::ImgBtnMaxClick);
    connect(m_parts.btnClose, &TImgBtn::OnClick, this, &WindowFrame::ImgBtnCloseClick);
}

bool WindowFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_parts.image1) {
        if (event->type() == QEvent::MouseButtonPress)
            Image1MouseDown(static_cast<QMouseEvent*>(event)->button());
        else if (event->type() == QEvent::MouseButtonDblClick)
            Image1DblClick();
    }
    return QObject::eventFilter(watched, event);
}

void WindowFrame::Image1MouseDown(Qt::MouseButton button)
{
    if (button == Qt::LeftButton && !m_maximised)
        m_system.startMove(m_parts.form);
}

void WindowFrame::Image1DblClick() { ImgBtnMaxClick(); }

void WindowFrame::ImgBtnMinClick()
{
    try {
        m_system.minimise(m_parts.form);
    } catch (...) {
        // Minimising is a convenience; a failure leaves the window as it was.
    }
}

void WindowFrame::ImgBtnMaxClick()
{
    if (isNormal()) {
        placeButton(m_parts.btnMax, kMaximiseFromRight, kButtonTop);
        LoadButtonSkin(m_parts.btnMax, sprite(), kFaceWidth, kFaceHeight, kRestoreFaceX, kFaceY);
        m_normalGeometry = m_parts.form->geometry();
        m_maximised = true;
        // The window sets its maximised geometry itself, the same with or without a window manager.
        const QRect target = maximisedGeometry(m_parts.form->screen());
        if (target.isValid())
            m_parts.form->setGeometry(target);
    } else {
        placeButton(m_parts.btnMax, kMaximiseFromRight, kRestoredButtonTop);
        LoadButtonSkin(m_parts.btnMax, sprite(), kFaceWidth, kFaceHeight, kMaximiseFaceX, kFaceY);
        m_maximised = false;
        m_parts.form->setWindowState(m_parts.form->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        if (m_normalGeometry.isValid())
            m_parts.form->setGeometry(m_normalGeometry);
    }
}

void WindowFrame::ImgBtnCloseClick() { m_parts.form->close(); }

}  // namespace lectavo::chrome
