// The scene's three password locks: presence, the in-force test across save and reload, entered
// passwords, owners, and the stored digest format (checked against md5sum).

#include "tovo/geometry/Geometry.h"

#include "tests/geometry/SceneFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/LogCapture.h"
#include "tovo/math/MD5.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Tovo::Geometry::Geometry;

// The operations of one lock, so that every behaviour is checked on all three locks.
struct LockOperations {
    // Also used to build a different password for each lock, so the names must stay distinct.
    const char* name;
    // Takes the password first and the owner's identity second. Both are passed as plain text and
    // stored as digests.
    void (Geometry::*create)(const QByteArray&, const QByteArray&);
    bool (Geometry::*has)() const;
    // Tells whether the lock is in force, which is not the same as being present: a lock can exist
    // and still be open for its owner or after the right password.
    bool (Geometry::*isLocked)() const;
    // Returns the stored digest in upper-case hex, not the text that was entered.
    QByteArray (Geometry::*password)() const;
    void (Geometry::*enter)(const QByteArray&);
};

// The order is the one of the stored digests too: implants, object movements, object grouping.
// LocksAreIndependent compares addresses within this array, so its loops must use references to
// the entries and not copies.
const LockOperations kLocks[] = {
    {"implants", &Geometry::CreateImplantsLock, &Geometry::HasImplantsLock, &Geometry::IsImplantsLocked,
     &Geometry::GetImplantsLockPassword, &Geometry::SetImplantsEnteredPassword},
    {"object movements", &Geometry::CreateObjectMovementsLock, &Geometry::HasObjectMovementsLock,
     &Geometry::IsObjectMovementsLocked, &Geometry::GetObjectMovementsLockPassword,
     &Geometry::SetObjectMovementsEnteredPassword},
    {"object grouping", &Geometry::CreateObjectGroupingLock, &Geometry::HasObjectGroupingLock,
     &Geometry::IsObjectGroupingLocked, &Geometry::GetObjectGroupingLockPassword,
     &Geometry::SetObjectGroupingEnteredPassword},
};

// md5sum of the password repeated as many times as it has bytes (the stored lock digest).
QByteArray Md5SumOfRepeated(const QByteArray& password)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("feed"));
    // An empty result on failure cannot match a stored digest, so a missing tool or an unwritable
    // file makes the calling test fail instead of passing unnoticed.
    if (!file.open(QIODevice::WriteOnly))
        return QByteArray();
    // The password bb is written twice as bbbb, and secret six times as 36 bytes. An empty
    // password writes nothing.
    for (int i = 0; i < password.size(); ++i)
        file.write(password);
    // Closing flushes the bytes to disk. Without it md5sum could read an incomplete file.
    file.close();
    QByteArray out;
    if (Tovo::Test::RunProgram("md5sum", {file.fileName()}, &out) != 0)
        return QByteArray();
    // The output of md5sum starts with 32 lower-case hex digits followed by the file name, while
    // the scene stores upper case.
    return out.left(32).toUpper();
}

// A scene loaded from a study: the stored digests of source, with the given user identity.
void Reload(const Geometry& source, Geometry& loaded, const QByteArray& identity)
{
    // Only the digests are carried over. An entered password stays behind in the source, which is
    // why a lock that was open for its author can be in force here.
    loaded.SetStoredLockDigests(source.GetStoredLockDigests());
    loaded.SetCurrentPasswordDigest(identity);
}

TEST(GeometryLocks, NewSceneHasNoLockInForce)
{
    Geometry scene;
    for (const LockOperations& lock : kLocks) {
        SCOPED_TRACE(lock.name);
        EXPECT_FALSE((scene.*lock.has)());
        EXPECT_FALSE((scene.*lock.isLocked)());
        EXPECT_TRUE((scene.*lock.password)().isEmpty());
    }
    // All six texts are checked, so neither a password nor an owner may be stored for a lock that
    // was not made.
    for (const QByteArray& text : scene.GetStoredLockDigests())
        EXPECT_TRUE(text.isEmpty());
}

// The passwords cover several repeats, a single one and none. An empty password still makes a lock
// that counts as present, because its digest is not empty.
TEST(GeometryLocks, CreatedLockIsOpenStoredAsRepeatedFeedDigestAndModifiesStudy)
{
    for (const LockOperations& lock : kLocks) {
        for (const QByteArray& password : {QByteArray("secret"), QByteArray("x"), QByteArray()}) {
            SCOPED_TRACE(std::string(lock.name) + " / '" + password.toStdString() + "'");
            Geometry scene;
            Tovo::Test::SceneNotificationRecorder observer;
            scene.AddObserver(&observer);
            (scene.*lock.create)(password, "owner");
            EXPECT_TRUE((scene.*lock.has)());
            // The scene has no user identity at this point, so the lock cannot be open through its
            // owner. It is open because creating it counts as entering the password.
            EXPECT_FALSE((scene.*lock.isLocked)());
            EXPECT_EQ(observer.calls, std::vector<std::string>{"StateModified"});
            // The MD5 digest of empty input, written out so that this case does not depend on the
            // external tool.
            const QByteArray expected = password.isEmpty() ? QByteArray("D495655882F9D46F63A4F23FEACB0C09")
                                                           : Md5SumOfRepeated(password);
            EXPECT_EQ((scene.*lock.password)(), expected);
        }
    }
}

// Follows one lock from its author to three readers: the owner, another user and nobody known.
// Only the owner gets in without the password.
TEST(GeometryLocks, ReloadedLockIsInForceUntilOwnerOrPassword)
{
    for (const LockOperations& lock : kLocks) {
        SCOPED_TRACE(lock.name);
        Geometry author;
        author.SetCurrentPasswordDigest("alice");
        (author.*lock.create)("pass", "alice");

        Geometry sameUser;
        Reload(author, sameUser, "alice");
        EXPECT_TRUE((sameUser.*lock.has)());
        EXPECT_FALSE((sameUser.*lock.isLocked)());

        Geometry otherUser;
        Tovo::Test::SceneNotificationRecorder observer;
        otherUser.AddObserver(&observer);
        Reload(author, otherUser, "bob");
        EXPECT_TRUE(observer.calls.empty()) << "setting the master password notifies nobody";
        // Checked before any entry, so the lock is seen to be in force from the moment of loading.
        EXPECT_TRUE((otherUser.*lock.isLocked)());
        (otherUser.*lock.enter)("wrong");
        EXPECT_TRUE((otherUser.*lock.isLocked)());
        (otherUser.*lock.enter)("pass");
        EXPECT_FALSE((otherUser.*lock.isLocked)());
        // Each entry sends UpdateState and then UpdateGeometry, whether the password was right or
        // wrong, so two entries give four calls. The third entry comes after this check.
        EXPECT_EQ(observer.calls, (std::vector<std::string>{"UpdateState", "UpdateGeometry", "UpdateState",
                                                            "UpdateGeometry"}));
        // A wrong entry later replaces the right one: the lock is in force again.
        (otherUser.*lock.enter)("wrong again");
        EXPECT_TRUE((otherUser.*lock.isLocked)());

        Geometry noUser;
        Reload(author, noUser, QByteArray());
        EXPECT_TRUE((noUser.*lock.isLocked)()) << "an unknown user must enter the password";
    }
}

// Empty owner and empty identity are equal as texts, but that match must not open the lock.
TEST(GeometryLocks, EmptyMasterPasswordNeverOwnsALock)
{
    // A lock made without an owner text must still need its password where the main window
    // holds no master password.
    for (const LockOperations& lock : kLocks) {
        SCOPED_TRACE(lock.name);
        Geometry author;
        (author.*lock.create)("pass", QByteArray());
        // Open only through the password given at creation, which the reloaded scene below does
        // not have.
        EXPECT_FALSE((author.*lock.isLocked)());
        Geometry loaded;
        Reload(author, loaded, QByteArray());
        EXPECT_TRUE((loaded.*lock.isLocked)());
        (loaded.*lock.enter)("pass");
        EXPECT_FALSE((loaded.*lock.isLocked)());
    }
}

TEST(GeometryLocks, WrongEntryOnOpenLockRestoresForceUnlessOwner)
{
    for (const LockOperations& lock : kLocks) {
        SCOPED_TRACE(lock.name);
        Geometry scene;
        // The current user differs from the owner named at creation, so the wrong entry below
        // takes away the only thing that kept the lock open.
        scene.SetCurrentPasswordDigest("bob");
        (scene.*lock.create)("pass", "alice");
        (scene.*lock.enter)("nope");
        EXPECT_TRUE((scene.*lock.isLocked)());
        scene.SetCurrentPasswordDigest("alice");
        // Changing the identity is enough, with the wrong entry still in place. Ownership is
        // therefore judged against the current identity and overrides what was entered.
        EXPECT_FALSE((scene.*lock.isLocked)());
    }
}

TEST(GeometryLocks, MasterPasswordAndItsDigestNeverReachTheLog)
{
    // The capture has to exist before the first lock is made, or messages from creation would be
    // missed.
    Tovo::Test::LogCapture log;
    const QByteArray master("m4ster-secret");
    // The plain digest of the text taken once, unlike the stored one, which is made from the
    // repeated text. Both sides are lowered for the comparison below, so the case of the hex
    // digits cannot hide a match.
    const QByteArray digest = Tovo::Math::MD5HexString(master);
    for (const LockOperations& lock : kLocks) {
        SCOPED_TRACE(lock.name);
        Geometry author;
        (author.*lock.create)("pass", master);
        Geometry loaded;
        Reload(author, loaded, "someone else");
        EXPECT_TRUE((loaded.*lock.isLocked)());
        // Takes the path on which the owner is recognised, so the log is also checked for what
        // that comparison might write.
        loaded.SetCurrentPasswordDigest(master);
        EXPECT_FALSE((loaded.*lock.isLocked)());
    }
    for (const QString& message : log.Lines()) {
        EXPECT_FALSE(message.contains(master)) << message.toStdString();
        EXPECT_FALSE(message.toLower().contains(digest.toLower())) << message.toStdString();
    }
}

TEST(GeometryLocks, LocksAreIndependent)
{
    Geometry author;
    for (const LockOperations& lock : kLocks)
        (author.*lock.create)(QByteArray("pass-") + lock.name, "alice");
    for (const LockOperations& opened : kLocks) {
        SCOPED_TRACE(opened.name);
        Geometry scene;
        // All three locks are loaded in force for this user, and a new scene for each pass keeps
        // earlier entries out.
        Reload(author, scene, "bob");
        (scene.*opened.enter)(QByteArray("pass-") + opened.name);
        // The expected value is false only for the lock just opened, since both references point
        // into the same array. The other two must still be in force.
        for (const LockOperations& other : kLocks)
            EXPECT_EQ((scene.*other.isLocked)(), &other != &opened) << other.name;
    }
}

// The array holds the three password digests first and then the three owner digests, each group in
// the order of the locks. Stored studies depend on these positions.
TEST(GeometryLocks, StoredDigestsKeepFileOrderAndDropEnteredPasswords)
{
    Geometry author;
    author.CreateImplantsLock("a", "owner-a");
    author.CreateObjectMovementsLock("bb", "owner-b");
    author.CreateObjectGroupingLock("ccc", "owner-c");
    const std::array<QByteArray, 6> stored = author.GetStoredLockDigests();
    // The passwords differ in text and length, so two exchanged positions would show. They are
    // digested as a, bbbb and nine times c.
    EXPECT_EQ(stored[0], Md5SumOfRepeated("a"));
    EXPECT_EQ(stored[1], Md5SumOfRepeated("bb"));
    EXPECT_EQ(stored[2], Md5SumOfRepeated("ccc"));
    // Owners are digested in the same way as passwords: owner-a has seven characters and is
    // repeated seven times.
    EXPECT_EQ(stored[3], Md5SumOfRepeated("owner-a"));
    EXPECT_EQ(stored[4], Md5SumOfRepeated("owner-b"));
    EXPECT_EQ(stored[5], Md5SumOfRepeated("owner-c"));

    // Restoring over a scene whose locks were opened clears what was entered there.
    Geometry loaded;
    loaded.SetCurrentPasswordDigest("someone");
    // Uses the same password as the stored lock on purpose. If the entry made here survived the
    // restore, it would open the restored lock and the check below would fail.
    loaded.CreateImplantsLock("a", "x");
    loaded.SetStoredLockDigests(stored);
    EXPECT_TRUE(loaded.IsImplantsLocked());
    // The digests come back unchanged, so restoring stores them as they are and does not digest
    // them again.
    EXPECT_EQ(loaded.GetStoredLockDigests(), stored);
}

} // namespace
