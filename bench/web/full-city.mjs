// The saved city of a player who has built on every cell of every district, as the data folder
// holds it: the map file and every district open.
export function fullCity() {
  const sizes = [4, 4, 5, 6, 7];
  const towers = [];
  sizes.forEach((n, i) => {
    const street = i + 1;
    for (let k = 0; k < n * n; ++k) {
      towers.push({ streetId: street, areaId: k, colorType: 1 + ((k + street) % 4), pop: 10, starNum: 3,
                    typeBuildId: k % 5, perfectBuid: 0 });
    }
  });
  return { "BuildMapDataJson.txt": "\ufeff" + JSON.stringify({ buildFloorDatas: towers }),
           "StreetLockStateCfg.txt": "False\n".repeat(5) };
}

// In the page: writes FILES into the game's data folder and waits until they are stored.
export async function seedDataFolder(files) {
  const dir = Module.ostrelDataFolder.dir;
  for (const [file, text] of Object.entries(files)) FS.writeFile(dir + "/" + file, text);
  await window.ostrel.saved();
}
