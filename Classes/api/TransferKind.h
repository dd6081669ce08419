#pragma once

namespace zv::network::newclass {

// What an immediate send is: a call to the game server or a picture
// download. Each kind has its own limit of parallel transfers per host, so a
// server call never waits behind a burst of pictures.
enum class TransferKind { Call, Download };

}  // namespace zv::network::newclass
