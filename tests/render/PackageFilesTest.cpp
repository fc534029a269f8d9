// The window's backends read every picture and font through the file system the
// director hands them: a phone's package serves them with nothing on disk.
#include "RenderKit.h"
#include "support/MemoryFiles.h"
#include "support/Scenario.h"

using namespace lum;
using rendertest::Image;

namespace {
class PackageFiles : public rendertest::RenderTest {};
}  // namespace

TEST_F(PackageFiles, PicturesAndFontsComeFromThePackage)
{
    auto pkg = std::make_shared<support::MemoryFiles>();
    writeSolid("red.png", 16, 16, {220, 20, 20, 255});
    pkg->files["pkg/red.png"] = scenario::readFile(dir_ + "/red.png");
    pkg->files["pkg/font.ttf"] = scenario::readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    {
        Backends b;
        b.files = pkg;
        b.renderer = rendertest::offscreenWindow().createRenderer();
        b.text = sdl::createTextRasterizer();
        b.log = std::make_unique<rendertest::RecordingLog>(&log_);
        Director::get().setBackends(std::move(b));
    }
    Director::get().setAssetRoot("pkg");  // no such folder on disk

    Scene* scene = Scene::create();
    Sprite* red = Sprite::create("red.png");
    red->setPosition(100, 100);
    scene->addChild(red);
    Label* label = Label::create("HELLO", "font.ttf", 40);
    label->setPosition(384, 512);
    scene->addChild(label);
    Image img = frame(scene);

    EXPECT_TRUE(log_.empty()) << log_.front();
    EXPECT_EQ(red->contentSize(), Size(16, 16));
    EXPECT_TRUE(rendertest::near(img.at(100, 100), {220, 20, 20, 255}, 2));
    EXPECT_GT(label->contentSize().width, 60);
    EXPECT_EQ(std::count(pkg->reads.begin(), pkg->reads.end(), "pkg/font.ttf"), 1);
}
