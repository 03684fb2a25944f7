// SPDX-License-Identifier: MIT
#include "MyImgBtn.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>

namespace {

TWMMouse mouseRecord(TWMMouse::Kind kind, const QMouseEvent& e)
{
    return {kind, e.buttons(), e.modifiers(), e.position().toPoint()};
}

}  // namespace

TImgBtn::TImgBtn(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
}

QPixmap TImgBtn::Picture() const { return pixmap(); }

void TImgBtn::showFace(const QPixmap& pic)
{
    if (pic.isNull())
        clear();
    else
        setPixmap(pic);
}

void TImgBtn::SetPic(const QPixmap& pic)
{
    showFace(pic);
    m_pic = pic;
}

void TImgBtn::SetPicDisable(const QPixmap& pic)
{
    m_picDisable = pic;
    if (!m_enabled)
        showFace(m_picDisable);
}

void TImgBtn::SetEnabled(bool enabled)
{
    QWidget::setEnabled(enabled);
    m_enabled = enabled;
    showFace(enabled ? m_picUp : m_picDisable);
}

void TImgBtn::raiseEvent(const TOnMouseEvent& handler, TWMMouse& msg)
{
    if (handler)
        handler(msg);
}

void TImgBtn::handleMouseEnter(TWMMouse msg)
{
    if (!isActive())
        return;
    m_hover = true;
    showFace(m_pressed ? m_picDown : m_picUp);
    raiseEvent(m_onMouseEnter, msg);
}

void TImgBtn::handleMouseLeave(TWMMouse msg)
{
    if (!isActive())
        return;
    m_hover = false;
    showFace(m_pic);
    raiseEvent(m_onMouseLeave, msg);
}

void TImgBtn::enterEvent(QEnterEvent* event)
{
    m_movedOut = false;
    handleMouseEnter({TWMMouse::Kind::Enter, event->buttons(), event->modifiers(), event->position().toPoint()});
}

void TImgBtn::leaveEvent(QEvent*)
{
    // Qt holds back enter and leave while a button is down and sends the leave after the release;
    // mouseMoveEvent already handled that leave.
    if (m_movedOut) {
        m_movedOut = false;
        return;
    }
    handleMouseLeave({TWMMouse::Kind::Leave, Qt::NoButton, Qt::NoModifier, mapFromGlobal(QCursor::pos())});
}

void TImgBtn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    // Accepting the press makes this button the grabber, so the release comes back here.
    event->accept();
    m_pressBegan = true;
    m_movedOut = false;
    if (!isActive())
        return;
    m_pressed = true;
    if (m_hover)
        showFace(m_picDown);
    TWMMouse msg = mouseRecord(TWMMouse::Kind::LButtonDown, *event);
    raiseEvent(m_onMouseDown, msg);
}

void TImgBtn::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressBegan) {
        QLabel::mouseMoveEvent(event);
        return;
    }
    const bool inside = rect().contains(event->position().toPoint());
    if (!inside && !m_movedOut) {
        m_movedOut = true;
        handleMouseLeave(mouseRecord(TWMMouse::Kind::Leave, *event));
    } else if (inside && m_movedOut) {
        m_movedOut = false;
        handleMouseEnter(mouseRecord(TWMMouse::Kind::Enter, *event));
    }
}

void TImgBtn::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    const bool click = m_pressBegan && rect().contains(event->position().toPoint());
    m_pressBegan = false;
    if (click)
        emit OnClick();
    if (!isActive())
        return;
    m_pressed = false;
    if (m_hover)
        showFace(m_picUp);
    TWMMouse msg = mouseRecord(TWMMouse::Kind::LButtonUp, *event);
    raiseEvent(m_onMouseUp, msg);
}
