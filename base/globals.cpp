/*
 * Gives the header's shared globals their one definition and their start values. Each initialiser
 * is a constant, so the values are in place before the dynamic initialisers of other files run.
 * Pointers start null, and the task state starts at TASK_INIT.
 */
#include "base/globals.h"


CVelWin* pVelWin = nullptr;
CVelDraw* pVelDraw = nullptr;
CVelSound* pVelSound = nullptr;
CVelMusic* pVelMusic = nullptr;
CVelList* pVelList = nullptr;
CVelTrig* pVelTrig = nullptr;
CVelHan* pVelHan = nullptr;

BOOL bActive = FALSE;
BOOL bPause = FALSE;
BOOL bKeyPressed = FALSE;
BOOL bFirstActivate = TRUE;
BOOL bSoundOn = TRUE;
BOOL bFatalReport = FALSE;

SHORT wTask = TASK_INIT;
// The menu starts at MENU_SHOW, although MENU_SELECT has the lower number.
SHORT wMenuTask = MENU_SHOW;
BYTE byMenu = 0;
BOOL bMenuKeyPressed = FALSE;
LPDIRECTDRAWSURFACE pDDSOTitle = nullptr;

// Both stage numbers start at 1, not at the zero most other counters here take.
BYTE byStage = 1;
BYTE byLoadedStage = 1;

DWORD dwStageFrame = 0;
DWORD dwScore = 0;
int iPeloxX = 0;
int iPeloxY = 0;
int iBack1X = 0;
int iBack1Y = 0;
int iBack2X = 0;
int iBack2Y = 0;
SHORT sBack1DX = 0;
SHORT sBack1DY = 0;
SHORT sBack2DX = 0;
SHORT sBack2DY = 0;
SHORT sScrollTick1 = 0;
SHORT sScrollTick2 = 0;

DWORD dwFramesDrawn = 0;
DWORD dwFramesLate = 0;
std::uint64_t uLoopTurns = 0;
BOOL bDrawingPlayFrame = FALSE;

// Null until LoadStage fills them in, as is every resource pointer below.
LPDIRECTDRAWSURFACE pDDSOBack1 = nullptr;
LPDIRECTDRAWSURFACE pDDSOBack2 = nullptr;
LPDIRECTDRAWSURFACE pDDSOSide = nullptr;
STile* pTile = nullptr;
SMap* pMap = nullptr;
SSpriteDX* pSpriteGround = nullptr;
SSpriteDX* pSpritePelox = nullptr;
SSpriteDX* pSpriteShotPelox = nullptr;
SSpriteDX* pSpriteAlipl0 = nullptr;
SSpriteDX* pSpriteShotAlipl0 = nullptr;
SSpriteDX* pSpriteStone = nullptr;
SSpriteDX* pSpriteExplosion = nullptr;

plat::DirectSoundBuffer* pDSBBullet = nullptr;
plat::DirectSoundBuffer* pDSBExpSmall = nullptr;
plat::DirectSoundBuffer* pDSBExpBig = nullptr;
