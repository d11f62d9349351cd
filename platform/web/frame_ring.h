// The frames the web backend has made and the page has not drawn yet, kept as
// the game drew them (palette indices and their colours), and the picture on
// the canvas: a frame is turned into the canvas's colours only when it is
// drawn (the game makes more frames than a 60 Hz display shows), and then
// only in the blocks of sixteen indices that differ from the picture drawn
// before (most of a frame is as it was).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/common/frame_convert.h"
#include "platform/display.h"

namespace plat::web {

class FrameRing {
public:
    static constexpr std::size_t kFrames = 4;  // library.js keeps kFrames - 1 waiting

    // Every frame and the picture iWidth x iHeight, black.
    void Resize(int iWidth, int iHeight);
    // Keeps the front buffer's frame (its top-left iWidth x iHeight at most);
    // returns its slot, which the frame made kFrames later takes over.
    int Put(const DirectDrawSurface& front);
    // The picture brought to the frame in this slot: iWidth x iHeight RGBA
    // bytes, black where the frame does not reach. Null for no slot.
    const std::uint8_t* pDraw(int iSlot);
    // The rows of the picture the last pDraw changed, first and how many (0:
    // the picture is as it was): the canvas takes only those.
    struct Rows {
        int iFirst = 0;
        int iCount = 0;
    };
    Rows ChangedRows() const { return m_changed; }
    // The same frame converted anew, into a picture of its own (not the
    // canvas's): for the page's tests.
    const std::uint8_t* pCopy(int iSlot);

private:
    struct Frame {
        std::vector<BYTE> indices;  // iWidth x iHeight
        std::array<std::uint32_t, 256> colours{};
        int iWidth = 0;  // the part the front buffer covered
        int iHeight = 0;
    };
    // The frame in the canvas's colours into rgba, the whole of it.
    void ConvertWhole(const Frame& frame, std::vector<std::uint32_t>& rgba) const;

    int m_iWidth = 0;
    int m_iHeight = 0;
    std::array<Frame, kFrames> m_ring;
    std::size_t m_next = 0;
    common::FrameConverter m_converter{common::ColourOrder::kRgbaBytes};
    Frame m_drawn;  // what the picture shows (iWidth < 0: nothing yet)
    std::vector<std::uint32_t> m_picture;
    Rows m_changed;
    std::vector<std::uint32_t> m_copy;
};

}  // namespace plat::web
