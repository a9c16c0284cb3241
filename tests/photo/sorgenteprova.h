#pragma once

// A frame source for the webcam tests: a thread of its own sends a frame every few milliseconds,
// each filled with a colour of its own, as a camera would send them from its capture thread.

#include "photo/sorgentefotogrammi.h"

#include <QColor>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

class SorgenteProva final : public SorgenteFotogrammi
{
public:
    explicit SorgenteProva(bool presente = true) : m_presente(presente) { }
    ~SorgenteProva() override { Spegni(); }

    static constexpr QSize Dimensione {160, 120};

    // The colour of frame k; neighbouring frames differ clearly, also after JPEG.
    static QColor Colore(int k) { return QColor::fromHsv((k * 47) % 360, 200, 220); }

    bool Accendi() override
    {
        if (!m_presente)
            return false;
        if (m_thread.joinable())
            return true;
        m_ferma = false;
        m_thread = std::thread([this] { Ciclo(); });
        return true;
    }

    void Spegni() override
    {
        m_ferma = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    bool Accesa() const { return m_thread.joinable() && !m_ferma; }

    // The camera stops by itself, as an unplugged one does.
    void Guasta()
    {
        m_ferma = true;
        if (m_thread.joinable())
            m_thread.join();
        emit guasto();
    }
    int Inviati() const { return m_inviati; }

private:
    static QVideoFrame Fotogramma(int k)
    {
        QVideoFrame frame(QVideoFrameFormat(Dimensione, QVideoFrameFormat::Format_BGRX8888));
        frame.map(QVideoFrame::WriteOnly);
        const QColor c = Colore(k);
        const uchar pixel[4] = {uchar(c.blue()), uchar(c.green()), uchar(c.red()), 255};
        for (int y = 0; y < frame.height(); ++y) {
            uchar *riga = frame.bits(0) + qsizetype(y) * frame.bytesPerLine(0);
            for (int x = 0; x < frame.width(); ++x)
                std::memcpy(riga + 4 * x, pixel, 4);
        }
        frame.unmap();
        return frame;
    }

    void Ciclo()
    {
        for (int k = 0; !m_ferma; ++k) {
            emit fotogramma(Fotogramma(k));
            ++m_inviati;
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    }

    const bool m_presente;
    std::thread m_thread;
    std::atomic<bool> m_ferma {true};
    std::atomic<int> m_inviati {0};
};
