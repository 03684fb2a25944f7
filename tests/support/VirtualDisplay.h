// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>

namespace lectavo::testing {

// A virtual X server (Xvfb) of its own, with a connection for looking at the screen and for moving
// and pressing the pointer through the server's test extension, as a user's hand would.
class VirtualDisplay {
public:
    // Starts the server; `error` says why when it could not be started or reached (then null).
    static std::unique_ptr<VirtualDisplay> start(QSize size, QString& error);
    ~VirtualDisplay();

    QString name() const { return m_name; }  // ":N", for DISPLAY
    QSize size() const { return m_size; }

    // The screen's pixels in `area`, as the server has them.
    QImage grab(const QRect& area) const;
    void movePointer(QPoint to);
    void pressButton();
    void releaseButton();

private:
    VirtualDisplay() = default;
    void sync() const;

    struct Connection;
    std::unique_ptr<Connection> m_conn;
    int m_pid = -1;
    QString m_name;
    QSize m_size;
};

}  // namespace lectavo::testing
