#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The one application of the process. The game derives its delegate from
// it; the host constructs that delegate and calls run().
class Application {
public:
    // Runs frames until the program should end and returns its exit code.
    using FrameLoop = std::function<int()>;

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application constructed last and still alive, or null.
    static Application* getInstance();

    // Called once after the GL context attributes were asked for; false
    // ends the run at once.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // Called before the view is made; sets GLView's context attributes.
    virtual void initGLContextAttrs() {}

    // initGLContextAttrs(), applicationDidFinishLaunching(), then the frame
    // loop. Returns 1 when the launch callback fails, else the loop's code
    // (0 when there is no loop).
    int run(const FrameLoop& frameLoop);
    bool hasLaunched() const { return launched_; }

    // Seconds between frames that the host's frame loop keeps; 1/60 at first.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }

    // Asks the system to open a URL. Here it is recorded and logged, never
    // handed to a shell or another program; false for an empty URL or one
    // without a scheme or with control characters.
    bool openURL(const std::string& url);
    const std::vector<std::string>& getOpenedURLs() const { return openedURLs_; }

private:
    bool launched_ = false;
    std::vector<std::string> openedURLs_;
    double animationInterval_ = 1.0 / 60.0;
};

}  // namespace engine
