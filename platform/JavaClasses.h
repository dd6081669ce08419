#pragma once

#include <string>

namespace platform {

// Class paths of the app's Java part (slash-separated JNI class names). The
// Java part is built with these; the core and the desktop part share them.
namespace java {

inline const char* const kActivityClass = "com/zevolant/game/AppActivity";
inline const char* const kNativeAlertClass = "com/zevolant/game/NativeAlert";
inline const char* const kFeedbackDialogClass = "com/zevolant/game/NativeFeedback";
inline const char* const kPushMessagingClass = "com/zevolant/game/MyFirebaseMessagingService";
// Created when the library loads.
inline const std::string kAppInfoClass = "com/zevolant/game/AppInfo";
inline const std::string kClipboardClass = "com/zevolant/game/Clipboard";

}  // namespace java
}  // namespace platform
