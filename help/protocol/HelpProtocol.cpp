// Encoding help requests as frames for the pipe, and decoding them again on the viewer's side.
#include "help/protocol/HelpProtocol.h"

#include <QDataStream>
#include <QIODevice>

#include <optional>

namespace slidora::help {
namespace {

constexpr quint32 kMagic = 0x534C4850;  // "SLHP"
constexpr quint8 kNumberData = 0;
constexpr quint8 kBytesData = 1;
constexpr qsizetype kLengthBytes = 4;
constexpr quint32 kMaxFrameBytes = 64 + kMaxHelpFileArgument + kMaxHelpDataBytes + kMaxActivationTokenBytes;

QByteArray ToBytes(const std::string& text) { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); }

std::optional<HelpRequest> DecodeFrame(const QByteArray& frame) {
    QDataStream in(frame);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, command = 0;
    quint8 kind = 0;
    QByteArray file;
    in >> magic >> file >> command >> kind;
    if (in.status() != QDataStream::Ok || magic != kMagic) return std::nullopt;
    if (static_cast<std::size_t>(file.size()) > kMaxHelpFileArgument) return std::nullopt;
    HelpRequest request{file.toStdString(), command, {}};
    if (kind == kNumberData) {
        quint32 number = 0;
        in >> number;
        request.data = number;
    } else if (kind == kBytesData) {
        QByteArray bytes;
        in >> bytes;
        if (static_cast<std::size_t>(bytes.size()) > kMaxHelpDataBytes) return std::nullopt;
        request.data = bytes.toStdString();
    } else {
        return std::nullopt;
    }
    if (in.status() != QDataStream::Ok) return std::nullopt;
    if (!in.atEnd()) {
        quint32 userTime = 0;
        in >> userTime;
        request.userTime = userTime;
    }
    if (in.status() == QDataStream::Ok && !in.atEnd()) {
        QByteArray token;
        in >> token;
        if (static_cast<std::size_t>(token.size()) > kMaxActivationTokenBytes) return std::nullopt;
        request.activationToken = token.toStdString();
    }
    if (in.status() != QDataStream::Ok || !in.atEnd()) return std::nullopt;
    return request;
}

quint32 ReadLength(const QByteArray& buffer) {
    QDataStream in(buffer.left(kLengthBytes));
    quint32 length = 0;
    in >> length;
    return length;
}

}  // namespace

QByteArray EncodeHelpRequest(const HelpRequest& request) {
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << kMagic << ToBytes(request.file) << request.command;
    if (const auto* number = std::get_if<std::uint32_t>(&request.data)) out << kNumberData << quint32{*number};
    else out << kBytesData << ToBytes(std::get<std::string>(request.data));
    out << quint32{request.userTime};
    if (!request.activationToken.empty()) out << ToBytes(request.activationToken);

    QByteArray frame;
    QDataStream framed(&frame, QIODevice::WriteOnly);
    framed << static_cast<quint32>(payload.size());
    frame += payload;
    return frame;
}

bool HelpRequestDecoder::Feed(const QByteArray& bytes, std::vector<HelpRequest>& out) {
    if (broken_) return false;
    buffer_ += bytes;
    while (buffer_.size() >= kLengthBytes) {
        const quint32 length = ReadLength(buffer_);
        if (length > kMaxFrameBytes) return Break();
        if (buffer_.size() - kLengthBytes < static_cast<qsizetype>(length)) return true;  // the rest is on its way
        auto request = DecodeFrame(buffer_.mid(kLengthBytes, length));
        if (!request) return Break();
        out.push_back(std::move(*request));
        buffer_.remove(0, kLengthBytes + length);
    }
    return true;
}

bool HelpRequestDecoder::Break() {
    broken_ = true;
    buffer_.clear();
    return false;
}

}  // namespace slidora::help
